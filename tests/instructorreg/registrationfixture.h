/*
 * Provides the working folder and the test doubles the record tests use. RegistrationFixture
 * builds the settings and variables, points the global settings code at them and writes a default
 * global settings file. Its make() then builds a TestRegistration over them with a fixed clock.
 * TestRegistration sends every service call through call(), which lists the request with its
 * thread and answers through a function a test can replace, so tests can script replies and delays
 * and read back what was sent. FixedOperatingSysInfo keeps the record from running any command.
 */
#pragma once

#include "instructorreg/instructorregistration.h"
#include "instructorreg/ioperatingsysinfo.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/tempworkingfolder.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QJsonDocument>
#include <QThread>

#include <functional>
#include <mutex>

// A fixed platform, so the record tests run no commands.
class FixedOperatingSysInfo final : public IOperatingSysInfo
{
public:
    QString platform() override { return QStringLiteral("LINUX"); }
    QString platformVersion() override
    {
        // Sets the inherited field as well as returning the fixed value.
        m_platformVersion = QStringLiteral("6.1.0");
        return m_platformVersion;
    }
};

// One request the registration made to the service.
struct ServiceCall
{
    QString kind; // "create", "update" or "time"
    QJsonObject record;
    bool ownRequest = false;
    // The thread that made the call, to tell background sends from those on the test's thread.
    QThread *thread = nullptr;
};

// The registration service as the record reaches it, scripted by the test;
// the course lists stand in for the main window's.
class TestRegistration final : public InstructorRegistration
{
public:
    TestRegistration(TallyoSettings *settings, TallyoVariables *variables)
        : InstructorRegistration(nullptr, nullptr, settings, variables, nullptr, DeferStartUp{})
    {
    }
    // Sends must end here: by the time the base destructor runs, m_mutex, m_calls and answer are
    // already destroyed, and a background send would still call them.
    ~TestRegistration() override { waitForSends(); }

    // Start-up, with its send (started from the event loop) under way.
    void startUp()
    {
        InstructorRegistration::startUp();
        // Five rounds of events give the send posted by start-up the chance to begin.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // What the service answers; err is filled the way the cloud layer fills it.
    std::function<QString(const QString &kind, ErrResp &err)> answer = [this](const QString &kind, ErrResp &) {
        // Default replies: a fixed server time, and for each create the next id from m_created, so
        // rec-1 then rec-2.
        if (kind == QLatin1String("time"))
            return QStringLiteral("{\"serverTime\":\"2026-12-14T10:00:00Z\"}");
        if (kind == QLatin1String("create"))
            return QStringLiteral("{\"id\":\"rec-%1\"}").arg(++m_created);
        return QStringLiteral("{\"id\":\"ignored\"}");
    };
    // Milliseconds each call sleeps before answering, to keep sends in flight.
    int replyDelayMs = 0;

    QStringList courses, lmsTypes, remotes;

    QList<ServiceCall> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    int courseInfoAsked = 0;

protected:
    // Counts the requests for course info and hands out the test's lists.
    void fetchCourseInfo(QStringList &c, QStringList &l, QStringList &r) override
    {
        ++courseInfoAsked;
        c = courses;
        l = lmsTypes;
        r = remotes;
    }
    QString createRecord(const QJsonObject &record, ErrResp &err, bool own) override
    {
        return call(QStringLiteral("create"), record, err, own);
    }
    QString updateRecord(const QJsonObject &record, ErrResp &err, bool own) override
    {
        return call(QStringLiteral("update"), record, err, own);
    }
    QString fetchServerTime(ErrResp &err, bool own) override
    {
        return call(QStringLiteral("time"), QJsonObject(), err, own);
    }
    IOperatingSysInfo *makeOperatingSysInfo() override { return new FixedOperatingSysInfo; }

private:
    QString call(const QString &kind, const QJsonObject &record, ErrResp &err, bool own)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The call is listed before any delay, so tests see it while it is still waiting.
            m_calls.append({kind, record, own, QThread::currentThread()});
        }
        if (replyDelayMs > 0)
            QThread::msleep(static_cast<unsigned long>(replyDelayMs));
        std::lock_guard<std::mutex> lock(m_mutex);
        return answer(kind, err);
    }

    mutable std::mutex m_mutex;
    QList<ServiceCall> m_calls;
    int m_created = 0;
};

// A working folder with the global settings file and the identity constants.
class RegistrationFixture
{
public:
    RegistrationFixture()
    {
        QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
        // The global settings code reads these static pointers; the destructor clears them so no
        // later code reaches members of a destroyed fixture.
        clsGlobalSettingsXml::setTallyoSettings(&settings);
        clsGlobalSettingsXml::setClickerVariables(&variables);
        clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile();
    }
    ~RegistrationFixture()
    {
        clsGlobalSettingsXml::setTallyoSettings(nullptr);
        clsGlobalSettingsXml::setClickerVariables(nullptr);
    }

    // A record built over the folder, with the clock at 2026-12-14.
    std::unique_ptr<TestRegistration> make(const QStringList &courses = {}, const QStringList &lms = {},
                                           const QStringList &remotes = {})
    {
        auto reg = std::make_unique<TestRegistration>(&settings, &variables);
        reg->courses = courses;
        reg->lmsTypes = lms;
        reg->remotes = remotes;
        // The fixed clock makes the dates written to the record predictable.
        reg->setClock([] { return QDate(2026, 12, 14); });
        return reg;
    }

    QByteArray recordBytes() const { return folder.readFile(QStringLiteral("Resources/instructor_registration.json")); }
    void writeRecord(const QByteArray &bytes) const
    {
        folder.writeFile(QStringLiteral("Resources/instructor_registration.json"), bytes);
    }
    // The display version and the build number joined by a dot, the form writeRegistered stores in
    // the record.
    QString version() const { return variables.displayVersion + QLatin1Char('.') + variables.buildNumber; }

    // Declared first, so the folder exists before the others; variables comes before settings,
    // whose constructor takes its address.
    TempWorkingFolder folder;
    TallyoVariables variables{nullptr};
    TallyoSettings settings{&variables};
};
