/*
 * Wraps the program's controller for everything about the instructor's cloud account and the
 * current course's cloud record, and caches the results. The controller is set by injectController
 * after construction. Every method that calls into the controller checks for it first and, without
 * it, returns false or an empty value. m_isCourseEnabled is shared state: lookups, registration,
 * deletion and the list loads set it, and getClickerNimboEnabled combines it with the config
 * manager's settings-file check. Names and school details are cached from controller replies and
 * from registration, so the getters answer without a network call.
 */
#include "cloud/account/tallyonimbomanager.h"

#include "cloud/account/ivupage.h"
#include "cloud/account/nimboconfigmanager.h"
#include "cloud/account/tallyonimbosettings.h"
#include "core/controller.h"
#include "core/errresp.h"
#include "platform/loghandlers.h"
#include "platform/writefailurebox.h"
#include "settings/tallyosettings.h"
#include "webvoting/tallyovupage.h"

namespace {
// The web-voting page behind the small interface the older dialog refreshes.
class VuPageRefresh final : public IVuPage
{
public:
    // Adapts TallyoVuPage to IVuPage for showSettings; with a null page, updateValues does
    // nothing.
    explicit VuPageRefresh(TallyoVuPage *page)
        : m_page(page)
    {
    }
    void updateValues() override
    {
        if (m_page)
            m_page->updateValues();
    }

private:
    TallyoVuPage *m_page;
};
} // namespace

// Builds and owns its own NimboConfigManager, which the destructor deletes; m_controller stays
// unset until injectController is called.
TallyoNimboManager::TallyoNimboManager(TallyoSettings *settings, NimboConfigManager *, QObject *parent)
    : QObject(parent)
    , m_nimboConfigManager(new NimboConfigManager)
    , m_settings(settings)
{
}

TallyoNimboManager::~TallyoNimboManager()
{
    delete m_nimboConfigManager;
}

void TallyoNimboManager::injectController(Controller *controller)
{
    m_controller = controller;
}

bool TallyoNimboManager::getClickerNimboEnabled() const
{
    // Both must hold: the settings file is readable, and the course was found enabled by the last
    // lookup, registration or list load.
    return m_nimboConfigManager->isSettFile() && m_isCourseEnabled;
}

bool TallyoNimboManager::lookUpCurrentCourse(CourseList &courses, ErrResp &err)
{
    // Returns false without contacting the server when there is no controller, no settings, no
    // cloud course id stored for the course, or no config file.
    if (!m_controller || !m_settings || m_settings->getCourseId().isEmpty()
        || !m_nimboConfigManager->isConfigFileExists())
        return false;
    const QString email = QString::fromStdString(m_nimboConfigManager->getNodeValue("email", false));
    const QString password = QString::fromStdString(m_nimboConfigManager->getNodeValue("pwd", true));
    // Each lookup signs in again with the email and password stored in the config file before it
    // asks for the course.
    const QString reply = m_controller->login(email, password, err);
    if (err.bErr) {
        TYO7_DEBUG() << "Cloud sign-in failed:" << err.errCode << err.errStr;
        return false;
    }
    // The sign-in reply is converted together with the password and email and written back to the
    // config file; a write failure does not stop the lookup.
    storeAccount(m_nimboConfigManager->getConvertInfoToMAP(reply.trimmed(), password, email));
    QStringList rows;
    m_controller->askOneNimboCourseInfo(courses, rows, err, false);
    if (!courses.isEmpty())
        TYO7_DEBUG() << "Cloud course:" << courses.first().m_name << courses.first().m_id;
    if (err.bErr)
        TYO7_DEBUG() << "Cloud course lookup failed:" << err.errCode << err.errStr;
    // True only with no error and at least one course. An error after a course was returned still
    // gives false, and callers rely on this when they call first().
    return !err.bErr && !courses.isEmpty();
}

void TallyoNimboManager::storeAccount(const QMap<QString, QString> &account)
{
    // The look-up runs on every course change and connection: one box per
    // run of failures, not one per look-up.
    if (m_nimboConfigManager->storeUserInfo(account)) {
        // A successful write clears the flag, so the next failure shows the box again.
        m_accountWriteFailed = false;
        return;
    }
    if (m_accountWriteFailed)
        return;
    m_accountWriteFailed = true;
    WriteFailureBox::show(nullptr, WriteFailureBox::Account, NimboConfigManager::filePath());
}

bool TallyoNimboManager::isNimboCourseEnabled()
{
    bool answer = false;
    // Without a controller, or while the controller marks the cloud as unusable, the flag is set
    // to false without any network call.
    if (m_controller && m_controller->nimboUsable) {
        CourseList courses;
        ErrResp err;
        answer = lookUpCurrentCourse(courses, err);
    }
    m_isCourseEnabled = answer;
    return answer;
}

void TallyoNimboManager::getEncodedUserInfo(std::string &email, std::string &password)
{
    m_nimboConfigManager->getEncodedUserInfo(email, password);
}

void TallyoNimboManager::getClickerNimboInfoInstr(QString &first, QString &middle, QString &last)
{
    m_nimboConfigManager->getClickerNimboInfoInstr(first, middle, last);
}

void TallyoNimboManager::getClickerNimboInfoInstr(QString &email, QString &password, QString &first,
                                                  QString &middle, QString &last)
{
    m_nimboConfigManager->getClickerNimboInfoInstr(email, password, first, middle, last);
}

// Converts the QString names fetched by the three-name QString overload into std::string.
void TallyoNimboManager::getClickerNimboInfoInstr(std::string &first, std::string &middle, std::string &last)
{
    QString firstName, middleName, lastName;
    getClickerNimboInfoInstr(firstName, middleName, lastName);
    first = firstName.toStdString();
    middle = middleName.toStdString();
    last = lastName.toStdString();
}

void TallyoNimboManager::getClickerNimboInfoSchool(std::string &postalCode, std::string &institution)
{
    postalCode = m_postalCode.toStdString();
    institution = m_institutionName.toStdString();
}

bool TallyoNimboManager::storeUserInfo(const QString &email, const QString &password)
{
    m_nimboConfigManager->storeUserInfo(email.toStdString(), password.toStdString());
    return true;
}

void TallyoNimboManager::getClickerNimboInfoSchool(QString &postalCode, QString &institution)
{
    postalCode = m_postalCode;
    institution = m_institutionName;
}

bool TallyoNimboManager::registerCourse(const QString &email, const QString &password, const QString &first,
                                        const QString &middle, const QString &last, const QString &postalCode,
                                        const QString &institution)
{
    m_email = email;
    m_password = password;
    m_firstName = first;
    m_middleName = middle;
    m_lastName = last;
    m_postalCode = postalCode;
    m_institutionName = institution;
    // The details are kept even when there is no controller; in that case the enabled flag stays
    // as it was.
    if (!m_controller)
        return false;
    // The course is registered under the current course's name from the settings, and the flag
    // takes the controller's result.
    m_isCourseEnabled = m_controller->registerCourse(m_settings->getCourseName());
    return m_isCourseEnabled;
}

QStringList TallyoNimboManager::getCoursesList()
{
    QStringList names;
    if (!m_controller)
        return names;
    CourseList courses;
    QStringList rows;
    m_controller->askListNimboCourses(courses, rows, false);
    // Returns names only; an empty list means either there is no controller or the server returned
    // no course.
    for (const WebServerCourse &course : qAsConst(courses))
        names << course.m_name;
    return names;
}

QString TallyoNimboManager::createCourse(WebServerCourse &course, ErrResp &err)
{
    return m_controller ? m_controller->createWebCourse(course, err) : QString();
}

bool TallyoNimboManager::searchInstitutions(QJsonObject &result, const QString &text, ErrResp &err)
{
    return m_controller && m_controller->searchInstitutions(result, text, err);
}

QString TallyoNimboManager::setInstructorProfile(QJsonObject &profile, ErrResp &err)
{
    return m_controller ? m_controller->setInstructorProfile(profile, err) : QString();
}

QString TallyoNimboManager::createInstructorRegistrationRecord(const QJsonObject &record, const QString &text,
                                                               bool wait, ErrResp &err, bool newTransport)
{
    return m_controller ? m_controller->createInstructorRegistrationRecord(record, text, wait, err, newTransport)
                        : QString();
}

QString TallyoNimboManager::updateInstructorRegistrationRecord(const QJsonObject &record, const QString &text,
                                                               bool wait, ErrResp &err, bool newTransport)
{
    return m_controller ? m_controller->updateInstructorRegistrationRecord(record, text, wait, err, newTransport)
                        : QString();
}

QString TallyoNimboManager::getInstructorRegistrationServerTime(QJsonObject &result, bool wait, ErrResp &err,
                                                                bool newTransport)
{
    return m_controller ? m_controller->getInstructorRegistrationServerTime(result, wait, err, newTransport)
                        : QString();
}

bool TallyoNimboManager::deleteCourse(const QString &courseName)
{
    if (!m_controller || !m_controller->deleteWebCourse(courseName))
        return false;
    // The enabled flag is cleared only when the controller reports that the deletion succeeded.
    m_isCourseEnabled = false;
    return true;
}

bool TallyoNimboManager::renameCourse(const QString &oldName, const QString &newName)
{
    return m_controller && m_controller->renameWebCourse(oldName, newName);
}

QStringList TallyoNimboManager::getUnivList(const QString &postalCode, TallyoNimboSettings *dialog)
{
    return m_controller ? m_controller->getUnivList(postalCode, dialog) : QStringList();
}

bool TallyoNimboManager::getRegisteredForNimboClickerId(const QString &remoteId, const QString &studentId,
                                                        const QString &last, const QString &first,
                                                        const QString &middle, TallyoNimboSettings *dialog)
{
    return m_controller
           && m_controller->getRegisteredForNimboClickerId(remoteId, studentId, last, first, middle, dialog);
}

bool TallyoNimboManager::getRegisteredForNimboClickerId(const QString &remoteId, QString &studentId, QString &last,
                                                        QString &first, QString &middle,
                                                        TallyoNimboSettings *dialog)
{
    return m_controller
           && m_controller->getRegisteredForNimboClickerId(remoteId, studentId, last, first, middle, dialog);
}

void TallyoNimboManager::takeNamesFrom(const QStringList &rows)
{
    // Rows must hold at least three entries: first, middle and last name, in that order. With two
    // or fewer, for example an empty reply, the cached names stay unchanged.
    if (rows.size() <= 2)
        return;
    m_firstName = rows.at(0);
    m_middleName = rows.at(1);
    m_lastName = rows.at(2);
}

void TallyoNimboManager::takeSchoolFrom(const CourseList &courses)
{
    const QString name = m_settings->getCourseName();
    // Every course whose name equals the current course's name overwrites the school fields, so
    // with duplicates the last match wins; with no match the fields stay as they were.
    for (const WebServerCourse &course : courses) {
        if (course.m_name != name)
            continue;
        m_postalCode = course.m_zip;
        m_institutionName = course.m_institutionName;
    }
}

void TallyoNimboManager::loadDataForAllCourses(QList<WebServerCourse> *courses)
{
    const bool readable = m_nimboConfigManager->isSettFile();
    if (!readable || !m_controller || !courses)
        return;
    QStringList rows;
    // The caller's list is filled in place, and the enabled flag takes the controller's return
    // value; school details are taken only when it is true.
    m_isCourseEnabled = m_controller->askListNimboCourses(*courses, rows, true);
    takeNamesFrom(rows);
    if (m_isCourseEnabled)
        takeSchoolFrom(*courses);
    TYO7_DEBUG() << QStringLiteral("bNimboVotingConfig=%1").arg(readable ? 1 : 0);
    TYO7_DEBUG() << QStringLiteral("m_isCourseEnabled=%1").arg(m_isCourseEnabled ? 1 : 0);
}

void TallyoNimboManager::loadDataForOneCourse()
{
    if (!m_nimboConfigManager->isSettFile() || !m_controller)
        return;
    CourseList courses;
    QStringList rows;
    // Same as loadDataForAllCourses, but asks for the current course only, into a local list.
    m_isCourseEnabled = m_controller->askOneCourseInfo(courses, rows, true);
    takeNamesFrom(rows);
    if (m_isCourseEnabled)
        takeSchoolFrom(courses);
}

void TallyoNimboManager::requestDeleteNimboCourse()
{
    if (!m_nimboConfigManager->isSettFile() || !m_controller)
        return;
    QStringList rows;
    ErrResp err;
    // The returned rows refresh the cached names.
    m_controller->askRequestDeleteNimboCourse(rows, err, true);
    takeNamesFrom(rows);
}

bool TallyoNimboManager::showSettings(TallyoVuPage *page)
{
    // The adapter lives on the stack only for the modal dialog, and the page doubles as the
    // dialog's parent.
    VuPageRefresh refresh(page);
    return showSettings(&refresh, page);
}

bool TallyoNimboManager::showSettings(IVuPage *page, QWidget *parent)
{
    TallyoNimboSettings dialog(this, m_settings, m_controller, page, parent);
    // True only when the dialog was accepted; the result is also logged.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    TYO7_DEBUG() << (accepted ? "Submit clicked" : "Cancel clicked");
    return accepted;
}
