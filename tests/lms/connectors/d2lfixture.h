/*
 * Builds a course in a temporary folder, a local server double that knows one application and one
 * user, and a wizard configuration holding the same keys, so each test can make connectors that
 * talk to that double without a browser log-in. The constructor registers the keys with the
 * server, starts it listening and writes a global configuration that points the registration
 * search at it. connector() then copies the server address and user context into each new
 * connector, and the static helpers build the JSON records the server hands back.
 */
#pragma once

#include "lmscoursefixture.h"
#include "lms/connectors/d2lintegrator.h"
#include "support/d2ltestserver.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

// A Desire2Learn course in a temporary working folder with the server
// double, a known application and user, and the registration search beside it.
struct D2LFixture
{
    D2LFixture()
        : course(5)
    {
        server.addApplication(QStringLiteral("APPID"), QStringLiteral("appKey123"));
        server.addUser(QStringLiteral("U1"), QStringLiteral("userKey"));
        server.setLoginUser(QStringLiteral("U1"), QStringLiteral("userKey"));
        // Records whether the server double bound a port.
        listening = server.listen();
        course.writeGlobalConfig(false, server.registrationHost());
        config.d2lUseCustomKeys = true;
        config.d2lApplicationID = QStringLiteral("APPID");
        config.d2lApplicationKey = QStringLiteral("appKey123");
        config.d2lUserID = QStringLiteral("U1");
        config.d2lUserKey = QStringLiteral("userKey");
        // The clock is static on the connector class, so it is reset here and again in the
        // destructor; a fixed clock set by one test never carries into the next.
        D2LIntegrator::setClock({});
    }
    ~D2LFixture() { D2LIntegrator::setClock({}); }

    std::unique_ptr<D2LIntegrator> connector(bool withWindow = true)
    {
        // Without a window the connector gets a null parent window, as the log-in and course tests
        // use it.
        auto made = std::make_unique<D2LIntegrator>(withWindow ? course.window.get() : nullptr, config, 0);
        // Overwrites what the constructor took from config, so requests go to the double and
        // signing starts with a user context already present.
        made->m_lmsUrl = server.lmsAddress();
        made->m_d2lUserId = config.d2lUserID;
        made->m_d2lUserKey = config.d2lUserKey;
        return made;
    }

    static QJsonObject user(const QString &identifier, const QString &displayName, const QString &userName)
    {
        return QJsonObject{{"Identifier", identifier}, {"DisplayName", displayName}, {"Username", userName},
                           {"RoleId", 110}};
    }

    static QJsonObject enrollment(int id, const QString &code, const QString &name, bool active = true,
                                  const QString &type = QStringLiteral("Course Offering"))
    {
        return QJsonObject{
            {"OrgUnit", QJsonObject{{"Id", id}, {"Code", code}, {"Name", name},
                                    {"Type", QJsonObject{{"Id", 3}, {"Code", type}, {"Name", type}}}}},
            {"Access", QJsonObject{{"CanAccess", true}, {"IsActive", active}}}};
    }

    LmsCourseFixture course;
    D2LTestServer server;
    AdminWizardConfig config;
    bool listening = false;
};
