// Replies of the web-voting service: SOAP envelopes through the generated
// deserialisers of the operations the back end calls, and the decoded reply
// documents through their readers.
#include "fuzzsupport.h"

#include "platform/base64.h"
#include "webvoting/webvotingreplies.h"

#include "WebVotingServiceVuTestServiceSoapProxy.h"

#include <sstream>
#include <string>

namespace {

namespace Ws = WebVotingServiceVuTest;

// The result text of one operation's reply envelope; empty when it did not parse.
template <class Response>
std::string receive(int (Ws::ServiceSoapProxy::*recv)(Response &), std::string *Response::*result,
                    const std::string &envelope)
{
    Ws::ServiceSoapProxy proxy;
    std::istringstream stream(envelope);
    proxy.soap->is = &stream;
    Response response;
    std::string text;
    if ((proxy.*recv)(response) == SOAP_OK && response.*result)
        text = *(response.*result);
    proxy.destroy();
    return text;
}

void readDocument(int which, const std::string &document)
{
    switch (which) {
    case 0: (void)WebVotingReplies::votes(document); break;
    case 1: {
        QStringList names;
        (void)WebVotingReplies::courses(document, &names);
        break;
    }
    case 2: (void)WebVotingReplies::universities(document); break;
    case 3: (void)WebVotingReplies::registeredStudents(document); break;
    case 4: (void)WebVotingReplies::sessionId(document); break;
    default: (void)WebVotingReplies::registrationSucceeded(document); break;
    }
}

std::string envelopeResult(int which, const std::string &envelope)
{
    using P = Ws::ServiceSoapProxy;
    switch (which) {
    case 0: return receive(&P::recv_FetchVotesMAC, &Ws::_WebVotingServiceVuTest1__FetchVotesMACResponse::FetchVotesMACResult, envelope);
    case 1: return receive(&P::recv_FetchCourseDetailsMAC, &Ws::_WebVotingServiceVuTest1__FetchCourseDetailsMACResponse::FetchCourseDetailsMACResult, envelope);
    case 2: return receive(&P::recv_GetUnivMAC, &Ws::_WebVotingServiceVuTest1__GetUnivMACResponse::GetUnivMACResult, envelope);
    case 3: return receive(&P::recv_GetRegisteredForClickerMAC, &Ws::_WebVotingServiceVuTest1__GetRegisteredForClickerMACResponse::GetRegisteredForClickerMACResult, envelope);
    case 4: return receive(&P::recv_StartSessionMAC, &Ws::_WebVotingServiceVuTest1__StartSessionMACResponse::StartSessionMACResult, envelope);
    default: return receive(&P::recv_RegisterInstructor, &Ws::_WebVotingServiceVuTest1__RegisterInstructorResponse::RegisterInstructorResult, envelope);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Choices 0 to 5: a reply envelope of one operation, its result read as
    // the back end reads it; 6 to 11: a decoded reply document alone.
    const FuzzSupport::Split input = FuzzSupport::split(data, size, 12);
    const std::string bytes = input.rest.toStdString();
    if (input.choice >= 6) {
        readDocument(input.choice - 6, bytes);
        return 0;
    }
    const std::string result = envelopeResult(input.choice, bytes);
    readDocument(input.choice, result);
    readDocument(input.choice, base64_decode(result));
    return 0;
}
