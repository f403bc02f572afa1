/*
 * Binds the web-voting SOAP back end to the service at DevEndpoint. devOptions turns off four
 * back-end options: tls, serviceAccount, univFailureThrows and decodeVotes.
 */
#include "webvoting/protocolwebclickerdev.h"

#include "webvotingserviceconstants.h"

namespace {
WebVotingBackEndOptions devOptions()
{
    WebVotingBackEndOptions options;
    options.tls = false;
    options.serviceAccount = false;
    options.univFailureThrows = false;
    options.decodeVotes = false;
    return options;
}
} // namespace

const char *WebVotingServiceDev::BackEndBinding::defaultEndpoint()
{
    return WebVotingServiceConstants::DevEndpoint;
}

ProtocolWebClickerDev::ProtocolWebClickerDev(const WebVotingConnection &connection)
    : WebVotingSoapBackEnd(connection, devOptions())
{
}

ProtocolWebClickerDev::~ProtocolWebClickerDev() = default;

// This overload discards the ok flag, so its callers cannot tell a refusal from the service apart
// from a call that never reached it.
std::string ProtocolWebClickerDev::deleteCourse(std::string &courseName, std::string &email, std::string &password)
{
    bool ok = false;
    return deleteCourseCall(courseName, email, password, ok);
}
