/*
 * Sets up Canvas connector tests: an LmsCourseFixture, a CanvasTestServer and the wizard config,
 * kept together for one test. The constructor starts the server, then writes a global config that
 * points the registration host at it. connector() builds a CanvasIntegrator on the server's LMS
 * address with a fixed access token, and student() builds one enrollment entry in the shape the
 * double serves.
 */
#pragma once

#include "lmscoursefixture.h"
#include "lms/connectors/canvasintegrator.h"
#include "support/canvastestserver.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

// A Canvas course in a temporary working folder with the Canvas double, a
// known access token and the registration search beside it.
struct CanvasFixture
{
    CanvasFixture()
        : course(4)
    {
        // Stored rather than asserted, so tests check listening themselves.
        listening = server.listen();
        writeGlobalConfig(false);
    }

    // The global settings with the registration service on the double and the fill-SIS-ID option.
    void writeGlobalConfig(bool fillSisId) const
    {
        // Rewrites the whole file on each call, so a test can turn fillSISID on after
        // construction.
        course.folder.writeFile(
            QStringLiteral("Resources/global_config.xml"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><NIMBO><registrationSecure>true"
                           "</registrationSecure><registrationHost>%1</registrationHost></NIMBO>"
                           "<CanvasID><fillSISID>%2</fillSISID></CanvasID>"
                           "<LmsIntegration><gradeUploadTails>false</gradeUploadTails></LmsIntegration>"
                           "</Settings>\n")
                .arg(server.registrationHost(), fillSisId ? QStringLiteral("TRUE") : QStringLiteral("false"))
                .toUtf8());
    }

    std::unique_ptr<CanvasIntegrator> connector(bool withWindow = true)
    {
        // Each call builds a new connector, all sharing the one config.
        auto made = std::make_unique<CanvasIntegrator>(withWindow ? course.window.get() : nullptr, config, 0);
        made->m_lmsUrl = server.lmsAddress();
        made->m_accessToken = QStringLiteral("canvas-token");
        return made;
    }

    static QJsonObject student(qint64 id, const QString &name, const QString &sisUser, const QString &sisLogin,
                               const QString &role = QStringLiteral("StudentEnrollment"))
    {
        // The id is stored as a JSON double, the number type QJsonObject holds; role defaults to a
        // student enrollment.
        return QJsonObject{{"role", role},
                           {"user", QJsonObject{{"id", double(id)}, {"sortable_name", name},
                                                {"sis_user_id", sisUser}, {"sis_login_id", sisLogin}}}};
    }

    LmsCourseFixture course;
    CanvasTestServer server;
    AdminWizardConfig config;
    bool listening = false;
};
