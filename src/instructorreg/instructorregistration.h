#pragma once

#include "cloud/account/iinstructorregistration.h"
#include "cloud/account/instructoraccount.h"
#include "core/errresp.h"
#include "iregistrationhost.h"
#include "settings/iinstructorregistrationlink.h"
#include "sendqueue.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class Controller;
class IOperatingSysInfo;
class QLineEdit;
class QThread;
class QRegExpValidator;
class Ui_InstructorRegistration;
class MainWindow;
class QDate;
class QEvent;
class TallyoNimboManager;
class TallyoSettings;
class TallyoVariables;

// The registration record of this installation and instructor: kept in memory,
// stored in "./Resources/instructor_registration.json" and sent to the maker's
// registration service. The one object of the registration, and at the same
// time its dialog. The record is shared with background senders, so every
// read-and-update of it and every save takes m_recordMutex; background sends
// run one after another, in the order asked for, through m_sendQueue. A
// form's send never queues behind them: it waits only for a create under way.
class InstructorRegistration : public QDialog,
                               public InstructorAccount,
                               public IInstructorRegistration,
                               public IInstructorRegistrationLink
{
    Q_OBJECT
    friend class SendInstructorRegistrationInfoThread;

public:
    InstructorRegistration(TallyoNimboManager *nimboManager, Controller *controller, TallyoSettings *settings,
                           TallyoVariables *variables, IRegistrationHost *mainWindow);
    ~InstructorRegistration() override;

    static const QString InstructorRegistrationFilePath;
    static const QString DefaultAuthenticationCode;
    static const QString Product;
    static const QString Type;
    static const QString APIJsonKey;
    static const QString LocalJsonKey;
    static const QString AuthenticationJsonKey;
    static const QString IdJsonKey;
    static const QString ApplicationIdJsonKey;
    static const QString EmailJsonKey;
    static const QString FirstNameJsonKey;
    static const QString LastNameJsonKey;
    static const QString InstitutionIdJsonKey;
    static const QString InstitutionNameJsonKey;
    static const QString InstructorRemoteJsonKey;
    static const QString ProductJsonKey;
    static const QString TypeJsonKey;
    static const QString VersionJsonKey;
    static const QString PlatformJsonKey;
    static const QString PlatformVersionJsonKey;
    static const QString LmsJsonKey;
    static const QString CourseJsonKey;
    static const QString SendSuccessJsonKey;
    static const QString ServerTimeJsonKey;
    static const QString LocalMachineTimeJsonKey;
    // The inline warnings of the forms, in the current language.
    static QString EmailInvalidInlineMessage();
    static QString InstitutionInvalidInlineMessage();
    static QString CouldNotConnectInlineMessage();

    // The service's code: the "authenticationCode" element of the
    // "InstructorRegistration" group of global_config.xml, or the built-in one.
    static QString authenticationCode();
    // An object for the debug log, with the authentication code masked.
    static QJsonObject forLog(QJsonObject object);

    // Record and file.
    void loadFile();
    void read(const QJsonObject &root);
    void write(QJsonObject &root, bool setSendSuccess, bool setTimes, bool sendSuccessValue,
               const QString &serverTimeText);
    void writeApiJson(QJsonObject &api);
    // False when the file could not be written; the old file then stays.
    bool saveToFile(bool updateMainWindow, bool setSendSuccess, bool setTimes, bool sendSuccessValue,
                    const QString &serverTimeText);
    void setDefaultApiInfo();
    void setDefaultLocalInfo();
    bool changeInstructorRegistrationAllInfo();

    void setId(const QString &value);
    void setApplicationId(const QString &value);
    void setEmail(const QString &value);
    void setFirstName(const QString &value);
    void setLastName(const QString &value);
    void setInstitutionId(const QString &value);
    void setInstitutionName(const QString &value);
    void setInstructorRemote(const QJsonArray &value);
    void setLms(const QJsonArray &value);
    void setCourse(const QJsonArray &value);
    void setSendSuccess(bool value);

    // A copy of the whole record ("api" and "local") as the file would hold it.
    QJsonObject snapshot();
    QString id();
    QString email();
    QString firstName();
    QString lastName();
    QString institutionId();
    QString institutionName() override;
    bool sendSuccess();
    QString serverTime();
    QString localTime();
    ErrResp errResp() const { return m_errResp; }
    int errorCode() const { return m_errorCode; }
    QString errorDescription() const { return m_errorDescription; }

    // Sending.
    bool sendAndSave(const QUuid &institutionUuid, const QString &institutionName) override;
    bool sendAndSave(const QUuid &institutionUuid, const QString &institutionName, const QString &email,
                     const QString &firstName, const QString &lastName, bool &attempted);
    void sendAndSaveInSeparateThread(bool remindLater, bool serverTimeMissing) override;
    QString institutionInvalidInlineMessage() const override { return InstitutionInvalidInlineMessage(); }
    QString couldNotConnectInlineMessage() const override { return CouldNotConnectInlineMessage(); }
    IInstructorRegistrationPage *createSettingsPage(TallyoNimboManager *nimboManager, TallyoSettings *settings,
                                                    TallyoVariables *variables, MainWindow *mainWindow,
                                                    QWidget *parent) override;
    void instructorRegistrationInfoChangedThenSendAndSaveInInSeparateThread();
    bool isInstructorRegistrationInfoChanged(QStringList courses, QStringList lmsTypes,
                                             QStringList instructorRemotes, QJsonObject &api);
    void changeInstructorRegistrationCourseInfo(bool saveAndSend) override;
    void addCourseToInstructorRegistration(QString course) override;
    void deleteCourseFromInstructorRegistration(QString course) override;
    bool parseResponse(const QString &reply, const ErrResp &err);

    // Reminder: whether the dialog is due at the main window's first show.
    bool isShowInstructorRegistration() override;

    // Waits until every background send has ended.
    void waitForSends();
    // Today's date; tests fix it.
    void setClock(std::function<QDate()> clock);

signals:
    void uiClosed();
    // A create of the record on the service has ended (with or without an id).
    void createSettled();

public slots:
    void firstNameTextChanged(const QString &text);
    void lastNameTextChanged(const QString &text);
    void emailTextChanged(const QString &text);
    void institutionTextChanged(QString text);
    void remindButtonClicked();
    void registerButtonClicked();

public:
    // Dialog.
    bool requiredLineEditTextsFilled() const;
    bool validateEmailFailed() const;
    bool validateAndSend(QUuid &institutionUuid);
    Ui_InstructorRegistration *widgets() const;
    // Every way of closing: uiClosed() once.
    void done(int result) override;

protected:
    // For stand-ins that override the virtual hooks below: they call startUp()
    // themselves once built.
    struct DeferStartUp {};
    InstructorRegistration(TallyoNimboManager *nimboManager, Controller *controller, TallyoSettings *settings,
                           TallyoVariables *variables, IRegistrationHost *mainWindow, DeferStartUp);

    // The three lists of the main window; tests stand in for it.
    virtual void fetchCourseInfo(QStringList &courses, QStringList &lmsTypes, QStringList &instructorRemotes);
    // The three service calls, through the cloud feature manager.
    virtual QString createRecord(const QJsonObject &record, ErrResp &err, bool ownRequest);
    virtual QString updateRecord(const QJsonObject &record, ErrResp &err, bool ownRequest);
    virtual QString fetchServerTime(ErrResp &err, bool ownRequest);
    void changeEvent(QEvent *event) override;
    // Opens over the main window, wherever the window manager put that.
    void showEvent(QShowEvent *event) override;
    // The platform object, made on first need (Linux here).
    virtual IOperatingSysInfo *makeOperatingSysInfo();

    // Start-up: the file read and the background send; called last by the constructor.
    void startUp();

private:
    void setUpDialog();
    void setDialogTexts();
    void finishDialog();
    void showWarning(QLineEdit *field, const QString &message);
    void startUpLoad();
    void applyApi(const QJsonObject &api, const QStringList &courses, const QStringList &lmsTypes,
                  const QStringList &remotes);
    void writeLocked(QJsonObject &root, bool setSendSuccess, bool setTimes, bool sendSuccessValue,
                     const QString &serverTimeText);
    QJsonObject apiLocked();
    bool saveLocked(bool updateMainWindow, bool setSendSuccess, bool setTimes, bool sendSuccessValue,
                    const QString &serverTimeText);
    void platformInfo(QString &platform, QString &version);
    QString versionText() const;
    QDate today() const;
    void startWorker(bool remindLater, bool serverTimeMissing, bool needCompare);
    // A send: create or update by the stored id, under the send lock. Fills err;
    // a reply that is not a JSON object is a failure.
    QString sendRecord(QJsonObject api, ErrResp &err, bool ownRequest, bool *created);
    // The id to send with; an empty id makes this send the one create under way.
    QString claimId(bool &create);
    void waitWhileCreating(std::unique_lock<std::mutex> &lock);
    void settleCreate(const QString &newId);

    // The details a form changes.
    struct Details
    {
        QString firstName;
        QString lastName;
        QString email;
        QString institutionId;
        QString institutionName;
    };
    Details detailsLocked() const;
    void applyLocked(const Details &details);
    // Sends the record with these details and stores them once the service took them.
    bool sendDetails(const Details &wanted);

    static QString newUuidText();
    static QJsonArray sortedArray(QStringList list);

    Ui_InstructorRegistration *ui = nullptr;
    TallyoNimboManager *m_nimboManager;
    Controller *m_controller;
    TallyoSettings *m_settings;
    TallyoVariables *m_variables;
    IRegistrationHost *m_mainWindow;
    std::unique_ptr<IOperatingSysInfo> m_operatingSysInfo;
    QRegExpValidator *m_emailValidator = nullptr;
    int m_errorCode = -1;
    QString m_errorDescription;

    QString m_authentication;
    QString m_id;
    QString m_applicationId;
    QString m_email;
    QString m_firstName;
    QString m_lastName;
    QString m_institutionId;
    QString m_institutionName;
    QJsonArray m_instructorRemote;
    QString m_product;
    QString m_type;
    QString m_version;
    QString m_platform;
    QString m_platformVersion;
    QJsonArray m_lms;
    QJsonArray m_course;
    bool m_sendSuccess = false;
    QString m_serverTime;
    QString m_localTime;
    ErrResp m_errResp;

    std::mutex m_recordMutex;
    std::condition_variable m_createSettled;
    bool m_createUnderWay = false;
    QThread *m_createThread = nullptr;
    SendQueue m_sendQueue;
    std::mutex m_platformMutex;
    std::function<QDate()> m_clock;
};
