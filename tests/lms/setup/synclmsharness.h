/*
 * Assembles the synchronisation controller for tests over an LMS course fixture, with a session
 * picker and a gradebook course sharing its settings. The constructor installs a fake registration
 * lookup and two hooks. The connector factory logs "create <type>", makes a FakeConnector that
 * writes into journal, keeps a guarded pointer to it, and passes it to setUp. The login runner
 * logs "login <type> connector|none" and returns login's outcome, or a default outcome when login
 * is unset. Tests set setUp and login before a run, or set a hook to null to run real connectors
 * and dialogs.
 */
#pragma once

#include "lms/connectors/lmscoursefixture.h"
#include "lms/setup/fakeconnector.h"
#include "lms/setup/fakeregistrationclient.h"

#include "core/actionlist.h"
#include "roster/lmsconfig.h"
#include "lms/setup/synclms.h"
#include "lms/setup/uploadsessiondata.h"
#include "support/gradebookcourse.h"

#include <QApplication>
#include <QPointer>
#include <QStandardItemModel>

#include <memory>

// The synchronisation controller over a course "Biology" with its gradebook
// window and session picker; connectors, log-in dialogs and the registration
// lookup are the scripted stand-ins, and every call lands in `journal`.
struct SyncLmsHarness
{
    // The initialiser list follows member order. course is built first because gradebook reads its
    // settings and path.
    explicit SyncLmsHarness(unsigned lmsType = 1)
        : course(lmsType)
        , actions(QStringLiteral("Tallyo"))
        , gradebook(&course.settings, course.coursePath)
    {
        // The picker and controller have no parent and are deleted in the destructor. The
        // gradebook window is passed as their last argument.
        picker = new UploadSessionData(&actions, &course.settings, nullptr, nullptr, course.window.get());
        sync = new SyncLMS(nullptr, picker, &actions, &course.settings, nullptr, course.window.get());
        registry = new FakeRegistrationClient;
        sync->setRegistrationClient(registry);
        // Both hooks capture this, so the harness must outlive every use of the controller.
        sync->setConnectorFactory([this](const QString &type, QObject *parent) -> LMSIntegrator * {
            journal << QStringLiteral("create ") + type;
            auto *made = new FakeConnector(parent, &journal);
            connectors << made;
            if (setUp)
                setUp(made);
            return made;
        });
        sync->setLoginRunner([this](const QString &type, LMSIntegrator *forDialog) {
            journal << QStringLiteral("login %1 %2").arg(type, forDialog ? QStringLiteral("connector")
                                                                         : QStringLiteral("none"));
            // A default-constructed LoginOutcome is returned when a test has not set login.
            return login ? login(forDialog) : SyncLMS::LoginOutcome{};
        });
    }

    // The controller and its connectors go before the journal they write into.
    ~SyncLmsHarness()
    {
        // The controller goes before the picker it was given.
        delete sync;
        delete picker;
    }

    // One connection in LMS_Wizard.xml; `extra` adds attributes to it.
    void writeWizard(const QString &type, bool autoLogin, const QString &extra = QString()) const
    {
        course.folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"),
                                QStringLiteral("<Wizard><CmsInfo AutoLogin=\"%1\"/><CMS Type=\"%2\" URL=\"https://lms\" %3/>"
                                               "</Wizard>")
                                    .arg(autoLogin ? QStringLiteral("True") : QStringLiteral("False"), type, extra)
                                    .toUtf8());
    }
    void mapCourse(const QString &courseMap, const QString &sectionMap = QString())
    {
        // An empty section map by default replaces any section chosen earlier.
        course.settings.setSelectedCourseMapForLms(courseMap);
        course.settings.setSelectedSectionMapForLms(sectionMap);
    }
    void writeNoticeSetting(bool shown) const
    {
        course.folder.writeFile(QStringLiteral("Resources/global_config.xml"),
                                QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><MessageAlerts>"
                                               "<showLMSSyncWarningAlert>%1</showLMSSyncWarningAlert></MessageAlerts>"
                                               "</Settings>\n")
                                    .arg(shown ? QStringLiteral("true") : QStringLiteral("false"))
                                    .toUtf8());
    }
    // Rows of the gradebook table: changes only when the table is reloaded.
    int tableRows() const { return course.window->tableModel ? course.window->tableModel->rowCount() : 0; }
    // Guarded pointers turn null when a connector is deleted. last therefore returns null both
    // when no connector was made and when the newest one is gone.
    FakeConnector *last() const { return connectors.isEmpty() ? nullptr : connectors.last().data(); }

    LmsCourseFixture course;
    ActionList actions;
    GradebookCourse gradebook;
    UploadSessionData *picker = nullptr;
    SyncLMS *sync = nullptr;
    FakeRegistrationClient *registry = nullptr;
    QStringList journal;
    QList<QPointer<FakeConnector>> connectors;
    std::function<void(FakeConnector *)> setUp;
    std::function<SyncLMS::LoginOutcome(LMSIntegrator *)> login;
};
