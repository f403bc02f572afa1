/*
 * Supplies the production binding's endpoint and builds its back end with adjusted options. The
 * flagless deleteCourse wraps the base class's flagged call and drops the success flag.
 */
#include "webvoting/protocolwebclickerprod.h"

#include "webvotingserviceconstants.h"

namespace {
// These are default-constructed back-end options with courseListFailure overwritten.
WebVotingBackEndOptions prodOptions()
{
    WebVotingBackEndOptions options;
    options.courseListFailure = "";
    return options;
}
} // namespace

const char *WebVotingServiceProd::BackEndBinding::defaultEndpoint()
{
    return WebVotingServiceConstants::ProdEndpoint;
}

ProtocolWebClickerProd::ProtocolWebClickerProd(const WebVotingConnection &connection)
    : WebVotingSoapBackEnd(connection, prodOptions())
{
}

ProtocolWebClickerProd::~ProtocolWebClickerProd() = default;

std::string ProtocolWebClickerProd::deleteCourse(std::string &courseName, std::string &email, std::string &password)
{
    bool ok = false;
    // ok is only a local sink here. The caller gets the service's reply string and cannot tell
    // whether the deletion succeeded.
    return deleteCourseCall(courseName, email, password, ok);
}
