/*
 * Keeps a cached copy of the instructor's web-voting account and of the current course's enabled
 * state. load() fills the cache from the configuration file and the controller's course list, and
 * registerCourse() fills it from the dialog. Every service call goes through the injected
 * Controller, so injectController must come first: without a controller the calls return false or
 * empty and load() returns early. The WebConfigManager that this object creates itself supplies
 * the stored account, the file check and the connection. A change of the enabled flag, and every
 * storeUserInfo call, emits clickerVuEnabledChanged so that views can query again.
 */
#include "webvoting/tallyovumanager.h"

#include "core/controller.h"
#include "core/webservercourse.h"
#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "webvoting/tallyovusettings.h"
#include "webvoting/webconfigmanager.h"

namespace {
const char *boolText(bool value)
{
    return value ? "true" : "false";
}
} // namespace

// m_settings may be null. load() and registerCourse() then use an empty course name.
TallyoVuManager::TallyoVuManager(TallyoSettings *settings, WebConfigManager *, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_webConfigManager(std::make_unique<WebConfigManager>())
{
}

TallyoVuManager::~TallyoVuManager() = default;

void TallyoVuManager::injectController(Controller *controller)
{
    m_controller = controller;
}

bool TallyoVuManager::showSettings(TallyoVuPage *page)
{
    TallyoVuSettings dialog(this, m_settings, m_controller, page);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    TYO7_DEBUG() << (accepted ? "Submit clicked" : "Cancel clicked");
    return accepted;
}

bool TallyoVuManager::getClickerVuEnabled() const
{
    // The flag first: with web voting off the file is not looked at.
    return m_courseEnabled && m_webConfigManager->isSettFile();
}

void TallyoVuManager::getClickerVuInfoInstr(QString &first, QString &middle, QString &last) const
{
    first = m_firstName;
    middle = m_middleName;
    last = m_lastName;
}

// Email and password come from the cache, not from the file. They are refreshed only by load() or
// registerCourse().
void TallyoVuManager::getClickerVuInfoInstr(QString &email, QString &password, QString &first, QString &middle,
                                            QString &last) const
{
    email = m_email;
    password = m_password;
    getClickerVuInfoInstr(first, middle, last);
}

void TallyoVuManager::getClickerVuInfoSchool(QString &zip, QString &schoolName) const
{
    zip = m_schoolZip;
    schoolName = m_schoolName;
}

void TallyoVuManager::loadData()
{
    load(false);
}

void TallyoVuManager::loadDataForOneCourse()
{
    load(true);
}

// Shared by both loaders. The only difference is whether the controller is asked for one course or
// for the whole list.
void TallyoVuManager::load(bool oneCourse)
{
    const bool fileThere = m_webConfigManager->isSettFile();
    TYO7_DEBUG() << "webConfigManager->isSettFile() && controller != NULL" << boolText(fileThere)
                 << boolText(m_controller != nullptr);
    // Without the file or a controller nothing changes, neither the enabled flag nor any cached
    // value.
    if (!fileThere || !m_controller)
        return;

    std::string email;
    std::string password;
    m_webConfigManager->getUserInfo(email, password);
    // The length is passed explicitly, so the whole std::string is converted, including any NUL
    // bytes.
    m_email = QString::fromUtf8(email.data(), static_cast<int>(email.size()));
    m_password = QString::fromUtf8(password.data(), static_cast<int>(password.size()));

    CourseList courses;
    QStringList rows;
    // The controller's boolean answer becomes the enabled flag. It also fills rows, whose first
    // three entries are read as first, middle and last name.
    const bool enabled = oneCourse ? m_controller->askOneCourseInfo(courses, rows, true)
                                   : m_controller->askListCourses(courses, rows, true);
    setCourseEnabled(enabled);
    TYO7_DEBUG() << "retrieved info" << rows;
    // Fewer than three rows keep the previous names. For example, an empty reply leaves the last
    // known instructor in place.
    if (rows.size() >= 3) {
        m_firstName = rows.at(0);
        m_middleName = rows.at(1);
        m_lastName = rows.at(2);
    }
    TYO7_DEBUG() << "current course enabled:" << boolText(enabled);
    // A disabled course keeps the previous zip and school name.
    if (!enabled)
        return;
    const QString currentName = m_settings ? m_settings->getCourseName() : QString();
    // Every course whose name equals the settings' course name overwrites zip and school, so among
    // duplicates the last match wins. With no match the old values stay.
    for (const WebServerCourse &course : qAsConst(courses)) {
        TYO7_DEBUG() << "course" << '"' + course.m_name + '"';
        TYO7_DEBUG() << "Settings course name" << '"' + currentName + '"';
        if (course.m_name != currentName)
            continue;
        m_schoolZip = course.m_zip;
        m_schoolName = course.m_univName;
    }
}

// The cache is overwritten before the controller check, so the getters return the dialog's values
// even when this returns false.
bool TallyoVuManager::registerCourse(const QString &email, const QString &password, const QString &first,
                                     const QString &middle, const QString &last, const QString &zip,
                                     const QString &schoolName)
{
    m_email = email;
    m_password = password;
    m_firstName = first;
    m_middleName = middle;
    m_lastName = last;
    m_schoolZip = zip;
    m_schoolName = schoolName;
    if (!m_controller)
        return false;
    // Registers the course named in the settings. The result also becomes the new enabled flag.
    const bool registered = m_controller->registerCourse(m_settings ? m_settings->getCourseName() : QString());
    setCourseEnabled(registered);
    return registered;
}

bool TallyoVuManager::deleteCourse(const QString &courseName)
{
    if (!m_controller)
        return false;
    const bool deleted = m_controller->deleteWebCourse(courseName);
    // Only a successful deletion clears the flag, even when courseName is not the current course.
    // A failure leaves the flag as it was.
    if (deleted)
        setCourseEnabled(false);
    return deleted;
}

bool TallyoVuManager::renameCourse(const QString &oldName, const QString &newName)
{
    return m_controller && m_controller->renameWebCourse(oldName, newName);
}

QStringList TallyoVuManager::getCoursesList()
{
    QStringList names;
    if (!m_controller)
        return names;
    CourseList courses;
    QStringList rows;
    // The controller's boolean result and rows are ignored here. Names come only from courses, in
    // the controller's order.
    m_controller->askListCourses(courses, rows, false);
    for (const WebServerCourse &course : qAsConst(courses))
        names << course.m_name;
    return names;
}

QStringList TallyoVuManager::getUnivList(const QString &zip, TallyoVuSettings *dialog)
{
    return m_controller ? m_controller->getUnivList(zip, dialog) : QStringList();
}

// Both overloads forward the same arguments unchanged. Which controller overload runs follows from
// whether the QString parameters are const.
bool TallyoVuManager::getRegisteredForWebClickerId(const QString &webClickerId, QString &studentId,
                                                   QString &lastName, QString &firstName, QString &middleName,
                                                   TallyoVuSettings *dialog)
{
    return m_controller && m_controller->getRegisteredForWebClickerId(webClickerId, studentId, lastName, firstName,
                                                                      middleName, dialog);
}

bool TallyoVuManager::getRegisteredForWebClickerId(const QString &webClickerId, const QString &studentId,
                                                   const QString &lastName, const QString &firstName,
                                                   const QString &middleName, TallyoVuSettings *dialog)
{
    return m_controller && m_controller->getRegisteredForWebClickerId(webClickerId, studentId, lastName, firstName,
                                                                      middleName, dialog);
}

bool TallyoVuManager::storeUserInfo(const QString &email, const QString &password)
{
    const bool stored =
        m_webConfigManager->storeUserInfo(email.toUtf8().toStdString(), password.toUtf8().toStdString());
    // Emitted even when storing failed, since getClickerVuEnabled checks the file and its answer
    // may now differ.
    emit clickerVuEnabledChanged();
    return stored;
}

void TallyoVuManager::setCourseEnabled(bool enabled)
{
    // exchange returns the old value, so the signal fires only on a real change between false and
    // true, never on a repeat of the same value.
    if (m_courseEnabled.exchange(enabled) != enabled)
        emit clickerVuEnabledChanged();
}

void TallyoVuManager::getEncodedUserInfo(std::string &email, std::string &password) const
{
    m_webConfigManager->getEncodedUserInfo(email, password);
}

WebVotingConnection TallyoVuManager::serviceConnection() const
{
    return m_webConfigManager->connection();
}
