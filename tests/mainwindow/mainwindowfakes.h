/*
 * Recording doubles for the collaborators the main window receives through its services and
 * controller interface. Each fake answers from public fields that a test sets before build(). Each
 * also appends what it was asked to a public list or counter that the test reads afterwards.
 * FakeController also declares the signals the window reaches through signalSource().
 * FakeLegacyConverter renames real files, so tests can check the folder state.
 */
#pragma once

#include "cloud/account/iinstructorregistration.h"
#include "core/errresp.h"
#include "core/inimbomanager.h"
#include "core/ivumanager.h"
#include "mainwindow/imainwindowcontroller.h"
#include "mainwindow/istatisticswindows.h"
#include "selfpaced/iselfpacedtools.h"
#include "sessionlog/ilegacysessionconverter.h"
#include "sessionlog/iresumesessionparser.h"

#include <QFile>
#include <QObject>
#include <QStringList>

// Test doubles of the main window's collaborators; each records its calls.

class FakeController : public QObject, public IMainWindowController
{
    Q_OBJECT
public:
    // The window reaches the signals declared below through this object.
    QObject *signalSource() override { return this; }
    int usbBaseState() const override { return usbState; }
    int nimboBaseState() const override { return nimboState; }
    bool usbBaseTakesSelfPacedQuizzes() const override { return takesQuizzes; }
    void setWebCourseEnabled(const bool &enabled) override { calls << QStringLiteral("web %1").arg(enabled); }
    void setNimboCourseEnabled(const bool &enabled) override { calls << QStringLiteral("nimbo %1").arg(enabled); }
    void setNimboBaseConnected() override { calls << QStringLiteral("nimboBaseConnected"); }
    // A non-empty markerFile makes the call create that file empty, so a test in another process
    // can see from the file's existence that a deletion was requested.
    bool askRequestDeleteNimboCourse(QStringList &, ErrResp &err, bool) override
    {
        calls << QStringLiteral("deleteNimboCourse");
        if (!markerFile.isEmpty()) {
            QFile marker(markerFile);
            marker.open(QIODevice::WriteOnly);
        }
        // Failure is reported both in err.bErr and in the return value.
        err.bErr = deleteFails;
        return !deleteFails;
    }
    void emitSppDurationUpdatedSignal(int seconds) override { calls << QStringLiteral("duration %1").arg(seconds); }
    // Wraps from 255 back to 0, keeping the id within 0..255.
    void incrementSppQuizID() override { quizId = quizId >= 255 ? 0 : quizId + 1; }
    int sppQuizId() const override { return quizId; }
    void setStartSppRequest(int questions, int id, QString file, int seconds) override
    {
        calls << QStringLiteral("spp %1 %2 %3 %4").arg(questions).arg(id).arg(file).arg(seconds);
    }
    void clearStartSppRequest() override { calls << QStringLiteral("clearSpp"); }

    int usbState = 0;
    bool takesQuizzes = true;
    int nimboState = 0;
    int quizId = 0;
    bool deleteFails = false;
    // Empty means no marker file is created.
    QString markerFile;
    // Each call is logged as short text such as "deleteNimboCourse" or "clearSpp".
    QStringList calls;

signals:
    void remoteBaseConnectedSignal();
    void remoteBaseDisconnectedSignal();
    void remoteBaseFoundSignal();
    void remoteBaseFrequenciesFreeSignal();
    void remoteBaseFrequenciesOccupiedSignal();
    void nimboBaseConnectedSignal();
    void nimboBaseDisconnectedSignal();
    void nimboBaseFrequenciesFreeSignal();
    void nimboBaseFrequenciesOccupiedSignal();
};

class FakeVuManager : public IVuManager
{
public:
    void loadData() override { calls << QStringLiteral("loadData"); }
    void loadDataForOneCourse() override { calls << QStringLiteral("loadDataForOneCourse"); }
    bool getClickerVuEnabled() const override { return enabled; }
    bool deleteCourse(const QString &name) override
    {
        // Logged as "delete " plus the name, for example "delete Bio".
        calls << QStringLiteral("delete ") + name;
        return deleteSucceeds;
    }
    bool enabled = false;
    bool deleteSucceeds = true;
    QStringList calls;
};

class FakeNimboManager : public INimboManager
{
public:
    bool isNimboCourseEnabled() override
    {
        // Every query is counted, so tests can see that the window asked again.
        ++queries;
        return enabled;
    }
    bool getClickerNimboEnabled() const override { return enabled; }
    bool enabled = false;
    int queries = 0;
};

class FakeLegacyConverter : public ILegacySessionConverter
{
public:
    Result convertFile(const QString &path) override
    {
        converted << path;
        // Only a path ending with failing fails, and it keeps its .csv name.
        if (path.endsWith(failing))
            return Result::Failed;
        // chopped(4) drops ".csv", so L1.csv becomes L1.bak and leaves *.csv listings.
        QFile::rename(path, path.chopped(4) + QStringLiteral(".bak"));
        return Result::Converted;
    }
    QString failing = QStringLiteral("never");
    QStringList converted;
};

class FakeResumeParser : public IResumeSessionParser
{
public:
    // Reports a resumable session only when reason is 0, and only then fills loans. Any other
    // reason is returned through outReason and leaves loans untouched.
    bool checkForResumeFromXML(QString coursePath, QMap<QString, QString> &loans, int &outReason) override
    {
        askedPath = coursePath;
        outReason = reason;
        if (reason == 0)
            loans = storedLoans;
        return reason == 0;
    }
    void cleanInternalState() override { ++cleaned; }
    // The default of 1 means there is no session to resume.
    int reason = 1;
    QMap<QString, QString> storedLoans;
    QString askedPath;
    int cleaned = 0;
};

class FakeSelfPacedTools : public ISelfPacedTools
{
public:
    SppRequest askSelfPacedStart() override
    {
        ++startsAsked;
        // Returns the same preset request on every call.
        return request;
    }
    int startsAsked = 0;
    void editAnswerKey(const QString &file) override { editedKeys << file; }
    bool isProgressVisible() const override { return progressVisible; }
    void setResumeSessionFlag(bool resumed, const QMap<QString, QString> &loans) override
    {
        resumeFlag = resumed;
        resumeLoans = loans;
    }
    SppRequest request;
    QStringList editedKeys;
    bool progressVisible = false;
    bool resumeFlag = false;
    QMap<QString, QString> resumeLoans;
};

class FakeStatisticsWindows : public IStatisticsWindows
{
public:
    void showActiveSessionStatistics(const QString &name, const QString &logPath) override
    {
        active << name << logPath;
    }
    void showSessionStatistics(const QStringList &names) override { sessions = names; }
    QStringList active;
    QStringList sessions;
};

class FakeInstructorRegistration : public IInstructorRegistration
{
public:
    bool isShowInstructorRegistration() override
    {
        ++asked;
        return due;
    }
    QString institutionName() override { return storedInstitution; }
    bool sendAndSave(const QUuid &institutionUuid, const QString &name) override
    {
        // Every attempt is recorded, but only a successful one stores the name that
        // institutionName later returns.
        sent << qMakePair(institutionUuid, name);
        if (!sendSucceeds)
            return false;
        storedInstitution = name;
        return true;
    }
    void sendAndSaveInSeparateThread(bool, bool) override { ++backgroundSends; }
    QString institutionInvalidInlineMessage() const override { return QStringLiteral("Please enter a valid institution."); }
    QString couldNotConnectInlineMessage() const override
    {
        return QStringLiteral("Could not connect to Tallyo. Please try again.");
    }
    IInstructorRegistrationPage *createSettingsPage(TallyoNimboManager *, TallyoSettings *, TallyoVariables *,
                                                    MainWindow *, QWidget *) override
    {
        // No settings page is built for instructor registration.
        return nullptr;
    }
    bool due = true;
    int asked = 0;
    QString storedInstitution;
    bool sendSucceeds = true;
    QList<QPair<QUuid, QString>> sent;
    int backgroundSends = 0;
};
