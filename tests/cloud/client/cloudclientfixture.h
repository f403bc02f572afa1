/*
 * Base fixture for the cloud client tests. SetUp starts the local service, writes a global config
 * naming it into a temporary folder, builds a ServerPath from that config, and shortens all waits.
 * TearDown puts the default waits and hosts back. signIn adds a new numbered account to the
 * service and copies its id and key into the given credentials.
 */
#pragma once

#include "cloud/client/cloudtimeouts.h"
#include "cloud/client/credentials.h"
#include "cloud/client/serverpath.h"
#include "support/cloudtestservice.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QUuid>

// A temporary working folder whose global settings name the local cloud
// service, the endpoints loaded from it, and short waits.
class CloudClientFixture : public ::testing::Test
{
protected:
    // Passed to CloudTimeouts::set in the order request, delete, hold, WebSocket, all in
    // milliseconds.
    static constexpr int kRequestMs = 3000;
    static constexpr int kDeleteMs = 3000;
    static constexpr int kHoldMs = 200;
    static constexpr int kWebSocketMs = 3000;

    void SetUp() override
    {
        ASSERT_TRUE(m_service.start());
        m_service.writeGlobalConfig(m_folder.path());
        // Built and dropped straight away, after the config has been written, so that the
        // endpoints come from the local service.
        ServerPath path(nullptr);
        CloudTimeouts::set(kRequestMs, kDeleteMs, kHoldMs, kWebSocketMs);
    }

    void TearDown() override
    {
        CloudTimeouts::restoreDefaults();
        ServerPath::ResetToDefaultHost();
        ServerPath::ResetToDefaultHostOnSearch();
    }

    // Signs the credentials in as a fresh account of the service.
    CloudTestService::Account signIn(Credentials &credentials)
    {
        // The pre-increment numbers accounts from 1, so the first signIn in a test creates
        // teacher1; CourseTest's reset and profile bodies rely on that.
        const auto account = m_service.addAccount(QStringLiteral("teacher%1@school.edu").arg(++m_accounts),
                                                  QStringLiteral("pa55word"));
        credentials.setUserId(QUuid(account.userId));
        credentials.setSecKey(QUuid(account.secKey));
        return account;
    }

    // Gives an empty object when the text is not JSON or not a JSON object.
    static QJsonObject object(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }
    static QJsonObject object(const QString &json) { return object(json.toUtf8()); }

    TempWorkingFolder m_folder;
    CloudTestService m_service;
    int m_accounts = 0;
};
