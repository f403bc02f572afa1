/*
 * Shared setup for the cloud account and course dialog tests. It lays out a temporary working
 * folder with one course, points the settings at that course, and builds the real Controller with
 * the cloud manager. A FakeVoteBase takes the service's place: it returns the replies and errors
 * each test scripts by call name, and it records the requests it receives. Helpers build the
 * sign-in reply and course record that the fake returns, store the test account through the
 * manager, and read back the files the dialogs write.
 */
#pragma once

#include "cloud/account/nimboconfigmanager.h"
#include "cloud/account/tallyonimbomanager.h"
#include "core/actionlist.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "core/tallyosettingscoreview.h"
#include "settings/tallyosettings.h"
#include "support/fakevotebase.h"
#include "support/nopollingtoolbarstyles.h"
#include "support/tempworkingfolder.h"
#include "votemodel/votesessionstack.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <memory>

namespace cloudaccounttest {

inline const QString kCourse = QStringLiteral("Physics 101");
inline const QString kCourseId = QStringLiteral("6f1d2c3b-4a59-4e68-9d7c-0b1a2c3d4e5f");
// Account file path, relative to the working folder; accountBytes and accountFileExists read it
// there.
inline const QString kAccountFile = QStringLiteral("Resources/nimbo_config.xml");

// The sign-in reply of the test account.
inline QString accountReply(const QString &first = QStringLiteral("Ada"), const QString &last = QStringLiteral("Lovelace"))
{
    // Compact JSON with the user id, e-mail, names and a secret key. The first and last names can
    // vary, so a test can see which names were stored.
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"userid", "u-1"},
                                                       {"email", "ada@example.edu"},
                                                       {"firstName", first},
                                                       {"middleName", "K"},
                                                       {"lastName", last},
                                                       {"secretKey", "SK-do-not-log"}})
                                 .toJson(QJsonDocument::Compact));
}

// The course record the fake returns for the test course, with its name and course name both set
// to kCourse.
inline WebServerCourse cloudCourse()
{
    WebServerCourse course;
    course.m_name = kCourse;
    course.m_courseName = kCourse;
    course.m_id = QUuid(kCourseId);
    course.m_institutionName = QStringLiteral("State University");
    course.m_discipline = QStringLiteral("Physics");
    return course;
}

// A failed-call result with the error flag, a code and a message, inserted into the fake's errors
// to make a named call fail.
inline ErrResp failed()
{
    ErrResp err;
    err.bErr = true;
    err.errCode = 99;
    err.errStr = QStringLiteral("Connection refused");
    return err;
}

// A working folder with one course, the real Controller with the cloud
// feature manager, and a cloud vote base whose replies each test scripts.
class CloudAccountFixture : public ::testing::Test
{
protected:
    CloudAccountFixture()
    {
        // Fixes the default locale to US English, so formatted dates and times match the English
        // texts the tests expect.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Creates the Resources folder and the course's SessionData folder before the settings are
        // pointed at the course.
        QDir(m_folder.path()).mkpath(QStringLiteral("Resources"));
        QDir(m_folder.path()).mkpath(QStringLiteral("Classes/") + kCourse + QStringLiteral("/SessionData"));
        settings.setCurrentCoursePath(m_folder.filePath(QStringLiteral("Classes/") + kCourse));
        // The Controller gets the fixture's settings view, stack, manager, actions and styles.
        // addNimboBase then registers the fake base with it.
        controller = std::make_unique<Controller>(&coreSettings, &stack, new SessionsParameters, nullptr,
                                                  &manager, &actions, &styles);
        controller->addNimboBase(&base);
    }

    // Stores the test account through the manager's own account object.
    void storeAccount(const QString &password = QStringLiteral("Secret 1"))
    {
        // Converts the sign-in reply and the given password into the manager's map form and stores
        // it, as a real sign-in would.
        manager.m_nimboConfigManager->storeUserInfo(
            manager.m_nimboConfigManager->getConvertInfoToMAP(accountReply(), password));
    }
    // Makes the course a cloud course: its id goes into the settings, a sign-in is scripted, and
    // the fake's course list holds the matching record.
    void enableCourse()
    {
        settings.setCourseId(kCourseId);
        base.m_replies.insert(QStringLiteral("login"), accountReply());
        base.m_courses = {cloudCourse()};
    }
    QByteArray accountBytes() const { return m_folder.readFile(kAccountFile); }
    bool accountFileExists() const { return QFile::exists(m_folder.filePath(kAccountFile)); }
    // The settings' config file text, or an empty string when the file cannot be opened.
    QString configCsv() const
    {
        QFile file(settings.configFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Members are built in declaration order. The settings therefore exist before the view, stack
    // and manager that take their address, and the controller, declared last, is destroyed first.
    TempWorkingFolder m_folder;
    TallyoSettings settings;
    TallyoSettingsCoreView coreSettings{&settings};
    VoteSessionStack stack{nullptr, &settings, nullptr, nullptr};
    ActionList actions{QStringLiteral("Tallyo Classic")};
    NoPollingToolbarStyles styles;
    TallyoNimboManager manager{&settings};
    FakeVoteBase base{TallyoInterface::NimboBase};
    std::unique_ptr<Controller> controller;
};

} // namespace cloudaccounttest
