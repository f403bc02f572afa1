/*
 * Points the VuTest binding at the constants' Endpoint and builds its back end with
 * default-constructed options; nothing else is overridden.
 */
#include "webvoting/protocolwebclickervutest.h"

#include "webvotingserviceconstants.h"

const char *WebVotingServiceVuTest::BackEndBinding::defaultEndpoint()
{
    return WebVotingServiceConstants::Endpoint;
}

ProtocolWebClickerVuTest::ProtocolWebClickerVuTest(const WebVotingConnection &connection)
    : WebVotingSoapBackEnd(connection, WebVotingBackEndOptions())
{
}

ProtocolWebClickerVuTest::~ProtocolWebClickerVuTest() = default;
