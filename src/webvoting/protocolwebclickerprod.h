#pragma once

#include "WebVotingServiceProdServiceSoap12Proxy.h"
#include "webvoting/webvotingsoapbackend.h"

namespace WebVotingServiceProd {
// The records and proxy this back end uses.
struct BackEndBinding
{
    using Proxy = ServiceSoap12Proxy;
    TALLYO_WEBVOTING_RECORDS(_WebVotingServiceProd1)
    static const char *defaultEndpoint();
};
} // namespace WebVotingServiceProd

// A back end over the ServiceSoap12 binding towards the maker's second host.
// Abstract: the registered-student look-up and the flagged course deletion
// are left to a subclass; its own deleteCourse carries no success flag.
class ProtocolWebClickerProd : public WebVotingSoapBackEnd<WebVotingServiceProd::BackEndBinding>
{
public:
    explicit ProtocolWebClickerProd(const WebVotingConnection &connection = WebVotingConnection());
    ~ProtocolWebClickerProd() override;

    std::string getRegisteredForWebClickerId(const std::string &webClickerId) override = 0;
    std::string deleteCourse(std::string &courseName, std::string &email, std::string &password,
                             bool &ok) override = 0;
    std::string deleteCourse(std::string &courseName, std::string &email, std::string &password);
};
