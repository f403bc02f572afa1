#pragma once

#include "WebVotingServiceDevServiceSoap12Proxy.h"
#include "webvoting/webvotingsoapbackend.h"

namespace WebVotingServiceDev {
// The records and proxy this back end uses.
struct BackEndBinding
{
    using Proxy = ServiceSoap12Proxy;
    TALLYO_WEBVOTING_RECORDS(_WebVotingServiceDev1)
    static const char *defaultEndpoint();
};
} // namespace WebVotingServiceDev

// A back end over the ServiceSoap12 binding towards a development service on
// a loopback address: plain HTTP, no service account, votes returned as
// received. Abstract like ProtocolWebClickerProd.
class ProtocolWebClickerDev : public WebVotingSoapBackEnd<WebVotingServiceDev::BackEndBinding>
{
public:
    explicit ProtocolWebClickerDev(const WebVotingConnection &connection = WebVotingConnection());
    ~ProtocolWebClickerDev() override;

    std::string getRegisteredForWebClickerId(const std::string &webClickerId) override = 0;
    std::string deleteCourse(std::string &courseName, std::string &email, std::string &password,
                             bool &ok) override = 0;
    std::string deleteCourse(std::string &courseName, std::string &email, std::string &password);
};
