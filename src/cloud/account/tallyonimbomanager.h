#pragma once

#include "core/inimbomanager.h"
#include "core/webservercourse.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <string>

class Controller;
class ErrResp;
class IVuPage;
class NimboConfigManager;
class TallyoNimboSettings;
class TallyoSettings;
class TallyoVuPage;
class QWidget;

// The cloud polling feature as the rest of the application sees it: whether
// the current course is enabled for cloud polling, and which cloud account is
// stored. Otherwise a thin layer over the Controller for the account and
// course dialogs. One instance for the whole run.
class TallyoNimboManager final : public QObject, public INimboManager
{
    Q_OBJECT
public:
    // The second argument is not used: the manager owns its own stored account.
    TallyoNimboManager(TallyoSettings *settings, NimboConfigManager *configManager = nullptr,
                       QObject *parent = nullptr);
    ~TallyoNimboManager() override;

    void injectController(Controller *controller) override;
    Controller *controller() const { return m_controller; }
    TallyoSettings *settings() const { return m_settings; }

    // True only while the account file is readable and the last answer was true.
    bool getClickerNimboEnabled() const override;
    // Signs in with the stored account and looks the current course up.
    bool isNimboCourseEnabled() override;
    // The routine isNimboCourseEnabled and the settings page share: signs in
    // with the stored account, stores the reply and looks the course up.
    // Sends nothing without a course id or an account file.
    bool lookUpCurrentCourse(CourseList &courses, ErrResp &err);

    void getEncodedUserInfo(std::string &email, std::string &password) override;
    void getClickerNimboInfoInstr(QString &first, QString &middle, QString &last);
    void getClickerNimboInfoInstr(QString &email, QString &password, QString &first, QString &middle,
                                  QString &last);
    // Keeps the account for this run's requests (in memory only); always true.
    bool storeUserInfo(const QString &email, const QString &password);
    void getClickerNimboInfoSchool(QString &postalCode, QString &institution);
    // The same answers in the cloud base's UTF-8 form.
    void getClickerNimboInfoInstr(std::string &first, std::string &middle, std::string &last) override;
    void getClickerNimboInfoSchool(std::string &postalCode, std::string &institution) override;

    bool registerCourse(const QString &email, const QString &password, const QString &first,
                        const QString &middle, const QString &last, const QString &postalCode,
                        const QString &institution);
    QStringList getCoursesList();
    QString createCourse(WebServerCourse &course, ErrResp &err);
    bool searchInstitutions(QJsonObject &result, const QString &text, ErrResp &err);
    QString setInstructorProfile(QJsonObject &profile, ErrResp &err);
    QString createInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool wait,
                                               ErrResp &err, bool newTransport);
    QString updateInstructorRegistrationRecord(const QJsonObject &record, const QString &text, bool wait,
                                               ErrResp &err, bool newTransport);
    QString getInstructorRegistrationServerTime(QJsonObject &result, bool wait, ErrResp &err, bool newTransport);
    bool deleteCourse(const QString &courseName);
    bool renameCourse(const QString &oldName, const QString &newName);
    QStringList getUnivList(const QString &postalCode, TallyoNimboSettings *dialog);
    bool getRegisteredForNimboClickerId(const QString &remoteId, const QString &studentId, const QString &last,
                                        const QString &first, const QString &middle, TallyoNimboSettings *dialog);
    bool getRegisteredForNimboClickerId(const QString &remoteId, QString &studentId, QString &last,
                                        QString &first, QString &middle, TallyoNimboSettings *dialog);
    // Runs the older course-registration dialog modally over the web-voting
    // page, which it refreshes after a change; true when it was submitted.
    bool showSettings(TallyoVuPage *page);
    bool showSettings(IVuPage *page, QWidget *parent);
    void loadDataForAllCourses(QList<WebServerCourse> *courses);
    void loadDataForOneCourse();
    void requestDeleteNimboCourse();

    // Owned; the account dialogs and the settings page store sign-in replies through it.
    NimboConfigManager *m_nimboConfigManager;

private:
    void takeNamesFrom(const QStringList &rows);
    void takeSchoolFrom(const CourseList &courses);
    // Stores a sign-in reply's account; a failed write is shown.
    void storeAccount(const QMap<QString, QString> &account);

    TallyoSettings *m_settings;
    Controller *m_controller = nullptr;
    QString m_email;
    QString m_password;
    QString m_firstName;
    QString m_middleName;
    QString m_lastName;
    QString m_postalCode;
    QString m_institutionName;
    bool m_isCourseEnabled = false;
    bool m_accountWriteFailed = false;
};
