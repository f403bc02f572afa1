/*
 * Builds a throwaway course named Biology for connector tests. The constructor creates the course
 * and SessionData folders inside a temporary working folder and writes Config.xml and
 * global_config.xml under Resources. It then points the settings at the course and the given LMS
 * type, and only after that builds a GradebookWindow over those settings, with every other
 * collaborator null. Tests may rewrite either config file later and read course files back through
 * courseFile.
 */
#pragma once

#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/gradebookwindowservices.h"
#include "settings/tallyosettings.h"
#include "support/tempworkingfolder.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QString>

#include <memory>

// A course "Biology" in a temporary working folder, made current in the
// settings, with the gradebook window over it and the delivered Config.xml.
struct LmsCourseFixture
{
    explicit LmsCourseFixture(unsigned int lmsType)
    {
        // The course lives under Classes/Biology, which is also the folder courseFile reads from.
        coursePath = folder.filePath(QStringLiteral("Classes/Biology"));
        // mkpath also creates Classes/Biology, so this one call makes both folders.
        QDir().mkpath(coursePath + QStringLiteral("/SessionData"));
        writeConfig(QStringLiteral("True|:"), QStringLiteral("True"));
        writeGlobalConfig(false);
        settings.setCurrentCoursePath(coursePath);
        settings.setLMS(lmsType);
        // Built after the settings are filled, because the window is handed a pointer to them; all
        // other constructor arguments are null and the services are default-constructed.
        window = std::make_unique<GradebookWindow>(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, GradebookWindowServices{});
        // A 1 ms poll interval keeps table loads from stretching test run time.
        window->setLoadPollIntervalMs(1);
        // Both ID maps are static members of GradebookWindow, so entries left by an earlier test
        // would otherwise carry over into this one.
        GradebookWindow::studentOfficialIDToInternalIDMap.clear();
        GradebookWindow::studentInternalIDToOfficialIDMap.clear();
    }

    // showCourseId goes into ShowCourseID as given, e.g. "True|:", and publishedOnly into
    // ShowPublishedCoursesOnly; each call overwrites the whole file.
    void writeConfig(const QString &showCourseId, const QString &publishedOnly) const
    {
        folder.writeFile(QStringLiteral("Resources/Config.xml"),
                         QStringLiteral("<Config ShowCourseID=\"%1\" ShowPublishedCoursesOnly=\"%2\" "
                                        "ShowSavePasswordOption=\"True\"/>")
                             .arg(showCourseId, publishedOnly)
                             .toUtf8());
    }

    // The global settings with the upload tails option and, when given, the
    // registration service on a local host.
    void writeGlobalConfig(bool uploadTails, const QString &registrationHost = QString(), bool secure = true,
                           const QString &token = QString()) const
    {
        // registrationSecure is always written. The host and token elements are added only for
        // non-null strings, so an empty but non-null QString still writes an empty element.
        QString nimbo = QStringLiteral("<registrationSecure>%1</registrationSecure>")
                            .arg(secure ? QStringLiteral("true") : QStringLiteral("false"));
        if (!registrationHost.isNull())
            nimbo += QStringLiteral("<registrationHost>%1</registrationHost>").arg(registrationHost);
        if (!token.isNull())
            nimbo += QStringLiteral("<registrationToken>%1</registrationToken>").arg(token);
        folder.writeFile(QStringLiteral("Resources/global_config.xml"),
                         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><NIMBO>%1</NIMBO>"
                                        "<LmsIntegration><gradeUploadTails>%2</gradeUploadTails></LmsIntegration>"
                                        "</Settings>\n")
                             .arg(nimbo, uploadTails ? QStringLiteral("true") : QStringLiteral("false"))
                             .toUtf8());
    }

    QByteArray courseFile(const QString &name) const
    {
        return folder.readFile(QStringLiteral("Classes/Biology/") + name);
    }

    // Declared first, so it is built before, and destroyed after, the settings and window that
    // refer to paths inside it; members go in reverse order, window first.
    TempWorkingFolder folder;
    QString coursePath;
    TallyoSettings settings;
    std::unique_ptr<GradebookWindow> window;
};
