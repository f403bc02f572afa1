#pragma once

#include <string>

// How a web-voting back end reaches the service, given when it is built.
class WebVotingConnection
{
public:
    // The built-in service account, kept as the configuration file's default.
    static const char *const DefaultServiceUser;
    static const char *const DefaultServicePassword;
    static constexpr int DefaultTimeoutSeconds = 2;

    // Empty: the back end's built-in endpoint.
    std::string m_endpoint;
    // HTTP basic authentication of every request; no header when the user is empty.
    std::string m_serviceUser = DefaultServiceUser;
    std::string m_servicePassword = DefaultServicePassword;
    // Connect, send, receive and accept time-outs: seconds, or microseconds
    // when negative (the SOAP runtime's convention).
    int m_timeout = DefaultTimeoutSeconds;

    // TLS is always verified; plain HTTP only to the loopback address.
    static bool isAllowedEndpoint(const std::string &endpoint);
};
