#pragma once

#include "WebVotingServiceVuTestServiceSoapProxy.h"
#include "webvoting/webvotingsoapbackend.h"

namespace WebVotingServiceVuTest {
// The records and proxy this back end uses.
struct BackEndBinding
{
    using Proxy = ServiceSoapProxy;
    TALLYO_WEBVOTING_RECORDS(_WebVotingServiceVuTest1)
    static const char *defaultEndpoint();
};
} // namespace WebVotingServiceVuTest

// The live back end of the web-voting base: every operation over the
// ServiceSoap binding, verified TLS, the service account on every call.
class ProtocolWebClickerVuTest final : public WebVotingSoapBackEnd<WebVotingServiceVuTest::BackEndBinding>
{
public:
    explicit ProtocolWebClickerVuTest(const WebVotingConnection &connection = WebVotingConnection());
    ~ProtocolWebClickerVuTest() override;
};
