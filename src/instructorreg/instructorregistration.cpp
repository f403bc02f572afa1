/*
 * Holds the instructor's registration record, loads it from and saves it to the JSON file, and
 * gets it ready for the background send at start-up. startUp() reads the file into the members,
 * then, when registration is enabled globally, startUpLoad() fills each field from the file or a
 * default and posts the first send to the event loop. The members are shared with sender threads,
 * so every method that reads or changes them takes m_recordMutex, and methods ending in "Locked"
 * expect the caller to hold it. Main-window queries and platform queries run before the lock is
 * taken, and host calls run after it is released.
 */
#include "instructorregistration.h"
#include "instructorregistrationpage.h"
#include "instructorregistrationui.h"

#include "operatingsysinfolinux.h"
#include "sendinstructorregistrationinfothread.h"

#include "cloud/base/nimboconnectloop.h"
#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <mutex>
#include <QTimer>

#include <algorithm>

const QString InstructorRegistration::InstructorRegistrationFilePath =
    QStringLiteral("./Resources/instructor_registration.json");
// Used by authenticationCode() whenever global_config.xml gives no usable code.
const QString InstructorRegistration::DefaultAuthenticationCode = QStringLiteral("T7r3g1strAt10nK3");
// Product and Type are the fallbacks for the "product" and "type" fields when the file lacks them,
// and the values a fresh default record gets.
const QString InstructorRegistration::Product = QStringLiteral("TALLYO");
const QString InstructorRegistration::Type = QStringLiteral("INSTRUCTOR");
const QString InstructorRegistration::APIJsonKey = QStringLiteral("api");
const QString InstructorRegistration::LocalJsonKey = QStringLiteral("local");
const QString InstructorRegistration::AuthenticationJsonKey = QStringLiteral("authentication");
const QString InstructorRegistration::IdJsonKey = QStringLiteral("id");
const QString InstructorRegistration::ApplicationIdJsonKey = QStringLiteral("applicationId");
const QString InstructorRegistration::EmailJsonKey = QStringLiteral("email");
const QString InstructorRegistration::FirstNameJsonKey = QStringLiteral("firstName");
const QString InstructorRegistration::LastNameJsonKey = QStringLiteral("lastName");
const QString InstructorRegistration::InstitutionIdJsonKey = QStringLiteral("institutionId");
const QString InstructorRegistration::InstitutionNameJsonKey = QStringLiteral("institutionName");
const QString InstructorRegistration::InstructorRemoteJsonKey = QStringLiteral("instructorRemote");
const QString InstructorRegistration::ProductJsonKey = QStringLiteral("product");
const QString InstructorRegistration::TypeJsonKey = QStringLiteral("type");
const QString InstructorRegistration::VersionJsonKey = QStringLiteral("version");
const QString InstructorRegistration::PlatformJsonKey = QStringLiteral("platform");
const QString InstructorRegistration::PlatformVersionJsonKey = QStringLiteral("platformVersion");
const QString InstructorRegistration::LmsJsonKey = QStringLiteral("lms");
const QString InstructorRegistration::CourseJsonKey = QStringLiteral("course");
const QString InstructorRegistration::SendSuccessJsonKey = QStringLiteral("sendSuccess");
const QString InstructorRegistration::ServerTimeJsonKey = QStringLiteral("serverTime");
const QString InstructorRegistration::LocalMachineTimeJsonKey = QStringLiteral("localTime");
// Translated when used, so they follow the language chosen after start-up.
QString InstructorRegistration::EmailInvalidInlineMessage()
{
    return tr("Please enter a valid e-mail address.");
}

QString InstructorRegistration::InstitutionInvalidInlineMessage()
{
    return tr("Please enter a valid institution.");
}

QString InstructorRegistration::CouldNotConnectInlineMessage()
{
    return tr("Could not connect to Tallyo. Please try again.");
}

namespace {

// The three helpers below return an empty value when the JSON value has another type, so a field
// of the wrong type in the file ends up empty rather than failing the load.
QJsonObject objectOf(const QJsonValue &value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

QString stringOf(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

QJsonArray arrayOf(const QJsonValue &value)
{
    return value.isArray() ? value.toArray() : QJsonArray();
}

// Every element as a string (others become ""), sorted.
QJsonArray normalised(const QJsonArray &array)
{
    QStringList texts;
    for (const QJsonValue &v : array)
        texts << stringOf(v);
    std::sort(texts.begin(), texts.end());
    return QJsonArray::fromStringList(texts);
}

QJsonObject rootOfFile(const QByteArray &bytes)
{
    // Bytes that are not valid JSON, or whose top level is not an object, give an empty object,
    // which callers treat like a file without an "api" key.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    return document.isObject() ? document.object() : QJsonObject();
}

QString withoutBraces(const QString &text)
{
    // Any text containing '{' is cut to the 36 characters after its first character. A braced UUID
    // of 38 characters, "{" + 36 + "}", becomes the bare 36-character form, and text without
    // braces is left as it is.
    return text.contains(QLatin1Char('{')) ? text.mid(1, 36) : text;
}

} // namespace

InstructorRegistration::InstructorRegistration(TallyoNimboManager *nimboManager, Controller *controller,
                                               TallyoSettings *settings, TallyoVariables *variables,
                                               IRegistrationHost *mainWindow)
    : InstructorRegistration(nimboManager, controller, settings, variables, mainWindow, DeferStartUp{})
{
    startUp();
}

InstructorRegistration::InstructorRegistration(TallyoNimboManager *nimboManager, Controller *controller,
                                               TallyoSettings *settings, TallyoVariables *variables,
                                               IRegistrationHost *mainWindow, DeferStartUp)
    : QDialog(mainWindow ? mainWindow->registrationDialogParent() : nullptr),
      InstructorAccount(nimboManager),
      m_nimboManager(nimboManager),
      m_controller(controller),
      m_settings(settings),
      m_variables(variables),
      m_mainWindow(mainWindow),
      m_clock([] { return QDate::currentDate(); })
{
    setUpDialog();
}

InstructorRegistration::~InstructorRegistration()
{
    // Background sends use the record and this object, so they must end before any member is
    // destroyed.
    waitForSends();
    // The settings back-pointer is cleared only while it still refers to this object, so a newer
    // registration object that replaced it stays registered.
    if (m_settings && m_settings->m_instructorRegistration == this)
        m_settings->m_instructorRegistration = nullptr;
    delete ui;
}

void InstructorRegistration::startUp()
{
    // The file is read first, so the members hold whatever the file stores before any other step
    // uses them.
    loadFile();
    if (m_settings)
        m_settings->m_instructorRegistration = this;
    finishDialog();
    // With registration disabled globally, the record keeps only what loadFile() read and no send
    // is scheduled.
    if (bGlobalEnableInstructorRegistration)
        startUpLoad();
    // The host is told last, once the record and the dialog are complete.
    if (m_mainWindow)
        m_mainWindow->setInstructorRegistration(this);
}

QString InstructorRegistration::authenticationCode()
{
    const QString configured = clsGlobalSettingsXml::getNodeValue(
        clsGlobalSettingsXml::setting_Group_InstructorRegistration, QStringLiteral("authenticationCode"));
    // A configured code that is blank or exactly "-1" counts as not set. Otherwise the code is
    // returned trimmed, so " abc " becomes "abc".
    if (configured.trimmed().isEmpty() || configured == QLatin1String("-1"))
        return DefaultAuthenticationCode;
    return configured.trimmed();
}

// The object is taken by value, so the caller's copy keeps the real code. The code is masked at
// the top level and, by recursion, inside an "api" object; no other nesting is searched.
QJsonObject InstructorRegistration::forLog(QJsonObject object)
{
    if (object.contains(AuthenticationJsonKey))
        object.insert(AuthenticationJsonKey, QStringLiteral("***"));
    if (object.value(APIJsonKey).isObject())
        object.insert(APIJsonKey, forLog(object.value(APIJsonKey).toObject()));
    return object;
}

void InstructorRegistration::loadFile()
{
    QFile file(InstructorRegistrationFilePath);
    // A missing or unreadable file leaves the members as they are.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject root = rootOfFile(file.readAll());
    read(root);
}

void InstructorRegistration::read(const QJsonObject &root)
{
    // A file without "api" changes nothing. An "api" value that is not an object reads as empty,
    // so it changes nothing either.
    if (!root.contains(APIJsonKey))
        return;
    const QJsonObject api = objectOf(root.value(APIJsonKey));
    // All fields are assigned under one lock hold, so a sender never sees half of a load.
    std::lock_guard<std::mutex> lock(m_recordMutex);
    // A key that is absent leaves its member alone. A key that is present with the wrong type
    // clears the member, because stringOf and arrayOf give empty values.
    const auto str = [&api](const QString &key, QString &member) {
        if (api.contains(key))
            member = stringOf(api.value(key));
    };
    const auto arr = [&api](const QString &key, QJsonArray &member) {
        if (api.contains(key))
            member = arrayOf(api.value(key));
    };
    // read() does not touch m_id or the "local" members.
    str(AuthenticationJsonKey, m_authentication);
    str(ApplicationIdJsonKey, m_applicationId);
    str(EmailJsonKey, m_email);
    str(FirstNameJsonKey, m_firstName);
    str(LastNameJsonKey, m_lastName);
    str(InstitutionIdJsonKey, m_institutionId);
    str(InstitutionNameJsonKey, m_institutionName);
    arr(InstructorRemoteJsonKey, m_instructorRemote);
    str(ProductJsonKey, m_product);
    str(TypeJsonKey, m_type);
    str(VersionJsonKey, m_version);
    str(PlatformJsonKey, m_platform);
    str(PlatformVersionJsonKey, m_platformVersion);
    arr(LmsJsonKey, m_lms);
    arr(CourseJsonKey, m_course);
}

void InstructorRegistration::startUpLoad()
{
    QFile file(InstructorRegistrationFilePath);
    // Without a file, both parts get defaults and the function returns before scheduling the
    // start-up send.
    if (!file.open(QIODevice::ReadOnly)) {
        setDefaultApiInfo();
        setDefaultLocalInfo();
        return;
    }
    const QJsonObject root = rootOfFile(file.readAll());
    file.close();
    if (root.contains(APIJsonKey)) {
        QJsonObject api = objectOf(root.value(APIJsonKey));
        // The three arrays are sorted into the normalised form before applyApi stores them.
        for (const QString &key : {InstructorRemoteJsonKey, LmsJsonKey, CourseJsonKey}) {
            if (api.contains(key))
                api.insert(key, normalised(arrayOf(api.value(key))));
        }
        QStringList courses, lmsTypes, remotes;
        // The main window's lists are fetched here, outside the record lock that applyApi takes.
        fetchCourseInfo(courses, lmsTypes, remotes);
        applyApi(api, courses, lmsTypes, remotes);
    } else {
        setDefaultApiInfo();
    }
    bool stampRequest = true;
    if (root.contains(LocalJsonKey)) {
        const QJsonObject local = objectOf(root.value(LocalJsonKey));
        std::lock_guard<std::mutex> lock(m_recordMutex);
        const QJsonValue success = local.value(SendSuccessJsonKey);
        // Only a JSON boolean true counts as success; a missing key, a string or a number read as
        // false.
        m_sendSuccess = success.isBool() && success.toBool();
        m_serverTime = stringOf(local.value(ServerTimeJsonKey));
        m_localTime = stringOf(local.value(LocalMachineTimeJsonKey));
        // The first send asks for the server time when the file holds none; a missing "local" part
        // leaves stampRequest true as well.
        stampRequest = m_serverTime.isEmpty();
    } else {
        setDefaultLocalInfo();
    }
    // From the event loop: start-up is still registering the bases the send goes through.
    QTimer::singleShot(0, this, [this, stampRequest] { sendAndSaveInSeparateThread(false, stampRequest); });
}

void InstructorRegistration::applyApi(const QJsonObject &api, const QStringList &courses,
                                      const QStringList &lmsTypes, const QStringList &remotes)
{
    QString platform, platformVersion;
    // Platform commands run before the record lock is taken, so a slow query never holds the
    // record.
    platformInfo(platform, platformVersion);
    std::lock_guard<std::mutex> lock(m_recordMutex);
    // The authentication code always comes from the configuration, never from the file.
    m_authentication = authenticationCode();
    // A field absent from the file gets its fallback, while a field present with the wrong type
    // becomes empty. For example, a file without "version" gets versionText().
    const auto str = [&api](const QString &key, const QString &fallback) {
        return api.contains(key) ? stringOf(api.value(key)) : fallback;
    };
    const auto arr = [&api](const QString &key, const QStringList &fallback) {
        return api.contains(key) ? arrayOf(api.value(key)) : sortedArray(fallback);
    };
    m_id = str(IdJsonKey, QString());
    // A file without "applicationId" gets a fresh UUID, so every start-up from such a file makes a
    // new one.
    m_applicationId = api.contains(ApplicationIdJsonKey) ? stringOf(api.value(ApplicationIdJsonKey)) : newUuidText();
    m_email = str(EmailJsonKey, QString());
    m_firstName = str(FirstNameJsonKey, QString());
    m_lastName = str(LastNameJsonKey, QString());
    m_institutionId = str(InstitutionIdJsonKey, QString());
    m_institutionName = str(InstitutionNameJsonKey, QString());
    // Remotes, LMS types and courses missing from the file come from the main window's lists,
    // sorted.
    m_instructorRemote = arr(InstructorRemoteJsonKey, remotes);
    m_product = str(ProductJsonKey, Product);
    m_type = str(TypeJsonKey, Type);
    m_version = str(VersionJsonKey, versionText());
    m_platform = str(PlatformJsonKey, platform);
    m_platformVersion = str(PlatformVersionJsonKey, platformVersion);
    m_lms = arr(LmsJsonKey, lmsTypes);
    m_course = arr(CourseJsonKey, courses);
}

void InstructorRegistration::setDefaultApiInfo()
{
    // The lists and the platform data are gathered before the lock is taken, as in applyApi.
    QStringList courses, lmsTypes, remotes;
    fetchCourseInfo(courses, lmsTypes, remotes);
    QString platform, platformVersion;
    platformInfo(platform, platformVersion);
    std::lock_guard<std::mutex> lock(m_recordMutex);
    m_authentication = authenticationCode();
    m_id.clear();
    // Each call makes a new application id, so a default record never reuses an earlier one.
    m_applicationId = newUuidText();
    m_email.clear();
    m_firstName.clear();
    m_lastName.clear();
    m_institutionId.clear();
    m_institutionName.clear();
    m_instructorRemote = sortedArray(remotes);
    m_product = Product;
    m_type = Type;
    m_version = versionText();
    m_platform = platform;
    m_platformVersion = platformVersion;
    m_lms = sortedArray(lmsTypes);
    m_course = sortedArray(courses);
}

void InstructorRegistration::setDefaultLocalInfo()
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    m_sendSuccess = false;
    m_serverTime.clear();
    m_localTime.clear();
}

void InstructorRegistration::write(QJsonObject &root, bool setSendSuccess, bool setTimes, bool sendSuccessValue,
                                   const QString &serverTimeText)
{
    // Public, locking form of writeLocked for callers that do not hold the record lock.
    std::lock_guard<std::mutex> lock(m_recordMutex);
    writeLocked(root, setSendSuccess, setTimes, sendSuccessValue, serverTimeText);
}

// The caller must hold m_recordMutex. The members themselves lose their braces here, not only the
// output. The object holds the real authentication code, so anything logged from it should go
// through forLog().
QJsonObject InstructorRegistration::apiLocked()
{
    m_applicationId = withoutBraces(m_applicationId);
    m_institutionId = withoutBraces(m_institutionId);
    QJsonObject api;
    api.insert(AuthenticationJsonKey, m_authentication);
    api.insert(IdJsonKey, m_id);
    api.insert(ApplicationIdJsonKey, m_applicationId);
    api.insert(EmailJsonKey, m_email);
    api.insert(FirstNameJsonKey, m_firstName);
    api.insert(LastNameJsonKey, m_lastName);
    api.insert(InstitutionIdJsonKey, m_institutionId);
    api.insert(InstitutionNameJsonKey, m_institutionName);
    api.insert(InstructorRemoteJsonKey, m_instructorRemote);
    api.insert(ProductJsonKey, m_product);
    api.insert(TypeJsonKey, m_type);
    api.insert(VersionJsonKey, m_version);
    api.insert(PlatformJsonKey, m_platform);
    api.insert(PlatformVersionJsonKey, m_platformVersion);
    api.insert(LmsJsonKey, m_lms);
    api.insert(CourseJsonKey, m_course);
    return api;
}

void InstructorRegistration::writeLocked(QJsonObject &root, bool setSendSuccess, bool setTimes,
                                         bool sendSuccessValue, const QString &serverTimeText)
{
    root.insert(APIJsonKey, apiLocked());
    // With setSendSuccess false, the current success flag is written unchanged.
    if (setSendSuccess)
        m_sendSuccess = sendSuccessValue;
    // With setTimes, the server time comes from the argument and the local time is today's date in
    // the yyyy-MM-dd form given by Qt::ISODate.
    if (setTimes) {
        m_serverTime = serverTimeText;
        m_localTime = today().toString(Qt::ISODate);
    }
    QJsonObject local;
    local.insert(SendSuccessJsonKey, m_sendSuccess);
    local.insert(ServerTimeJsonKey, m_serverTime);
    local.insert(LocalMachineTimeJsonKey, m_localTime);
    root.insert(LocalJsonKey, local);
}

// The whole api argument is replaced; keys it held before are dropped.
void InstructorRegistration::writeApiJson(QJsonObject &api)
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    api = apiLocked();
}

bool InstructorRegistration::saveToFile(bool updateMainWindow, bool setSendSuccess, bool setTimes,
                                        bool sendSuccessValue, const QString &serverTimeText)
{
    QString email, first, last, institutionName, institutionId;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        // On failure the host is not told, and false tells the caller the file is unchanged.
        if (!saveLocked(false, setSendSuccess, setTimes, sendSuccessValue, serverTimeText))
            return false;
        email = m_email;
        first = m_firstName;
        last = m_lastName;
        institutionName = m_institutionName;
        institutionId = m_institutionId;
    }
    if (updateMainWindow && m_mainWindow)
        m_mainWindow->setInstructorRegistritionInfo(email, first, last, institutionName, institutionId);
    return true;
}

bool InstructorRegistration::saveLocked(bool, bool setSendSuccess, bool setTimes, bool sendSuccessValue,
                                        const QString &serverTimeText)
{
    // The "local" members change only when the file does: a failed save acts
    // as one that could not open the file, and the old file stays whole.
    const bool oldSuccess = m_sendSuccess;
    const QString oldServer = m_serverTime;
    const QString oldLocal = m_localTime;
    QJsonObject root;
    writeLocked(root, setSendSuccess, setTimes, sendSuccessValue, serverTimeText);
    // The whole record, "api" and "local", is written as indented JSON through AtomicFileWriter
    // with owner-only access.
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (AtomicFileWriter::write(InstructorRegistrationFilePath, bytes, AtomicFileWriter::ownerOnly()))
        return true;
    TYO7_DEBUG() << "The registration record could not be saved";
    m_sendSuccess = oldSuccess;
    m_serverTime = oldServer;
    m_localTime = oldLocal;
    return false;
}

bool InstructorRegistration::changeInstructorRegistrationAllInfo()
{
    // With registration disabled globally, nothing is refreshed or saved, and the call still
    // reports success.
    if (!bGlobalEnableInstructorRegistration)
        return true;
    // The course info is refreshed without a send of its own; the save below then marks the record
    // as sent successfully, tells the host and keeps both times.
    changeInstructorRegistrationCourseInfo(false);
    return saveToFile(true, true, false, true, QString());
}

// Each setter changes only the in-memory record under the lock; nothing is saved or sent until a
// save or send runs.
void InstructorRegistration::setId(const QString &value) { std::lock_guard<std::mutex> l(m_recordMutex); m_id = value; }
void InstructorRegistration::setApplicationId(const QString &value) { std::lock_guard<std::mutex> l(m_recordMutex); m_applicationId = value; }
void InstructorRegistration::setEmail(const QString &value) { std::lock_guard<std::mutex> l(m_recordMutex); m_email = value; }
void InstructorRegistration::setFirstName(const QString &value) { std::lock_guard<std::mutex> l(m_recordMutex); m_firstName = value; }
void InstructorRegistration::setLastName(const QString &value) { std::lock_guard<std::mutex> l(m_recordMutex); m_lastName = value; }
void InstructorRegistration::setInstitutionId(const QString &value) { std::lock_guard<std::mutex> l(m_recordMutex); m_institutionId = value; }
void InstructorRegistration::setInstitutionName(const QString &value) { std::lock_guard<std::mutex> l(m_recordMutex); m_institutionName = value; }
void InstructorRegistration::setInstructorRemote(const QJsonArray &value) { std::lock_guard<std::mutex> l(m_recordMutex); m_instructorRemote = value; }
void InstructorRegistration::setLms(const QJsonArray &value) { std::lock_guard<std::mutex> l(m_recordMutex); m_lms = value; }
void InstructorRegistration::setCourse(const QJsonArray &value) { std::lock_guard<std::mutex> l(m_recordMutex); m_course = value; }
void InstructorRegistration::setSendSuccess(bool value) { std::lock_guard<std::mutex> l(m_recordMutex); m_sendSuccess = value; }

QJsonObject InstructorRegistration::snapshot()
{
    // Unlike apiLocked(), this copy leaves braces in the ids and keeps the authentication code
    // unmasked.
    std::lock_guard<std::mutex> lock(m_recordMutex);
    QJsonObject root;
    root.insert(APIJsonKey, QJsonObject{{IdJsonKey, m_id}, {ApplicationIdJsonKey, m_applicationId},
                                        {AuthenticationJsonKey, m_authentication}, {EmailJsonKey, m_email},
                                        {FirstNameJsonKey, m_firstName}, {LastNameJsonKey, m_lastName},
                                        {InstitutionIdJsonKey, m_institutionId},
                                        {InstitutionNameJsonKey, m_institutionName},
                                        {InstructorRemoteJsonKey, m_instructorRemote}, {ProductJsonKey, m_product},
                                        {TypeJsonKey, m_type}, {VersionJsonKey, m_version},
                                        {PlatformJsonKey, m_platform}, {PlatformVersionJsonKey, m_platformVersion},
                                        {LmsJsonKey, m_lms}, {CourseJsonKey, m_course}});
    root.insert(LocalJsonKey, QJsonObject{{SendSuccessJsonKey, m_sendSuccess}, {ServerTimeJsonKey, m_serverTime},
                                          {LocalMachineTimeJsonKey, m_localTime}});
    return root;
}

// Each getter returns a copy taken under the lock, so it stays valid while senders change the
// record.
QString InstructorRegistration::id() { std::lock_guard<std::mutex> l(m_recordMutex); return m_id; }
QString InstructorRegistration::email() { std::lock_guard<std::mutex> l(m_recordMutex); return m_email; }
QString InstructorRegistration::firstName() { std::lock_guard<std::mutex> l(m_recordMutex); return m_firstName; }
QString InstructorRegistration::lastName() { std::lock_guard<std::mutex> l(m_recordMutex); return m_lastName; }
QString InstructorRegistration::institutionId() { std::lock_guard<std::mutex> l(m_recordMutex); return m_institutionId; }
QString InstructorRegistration::institutionName() { std::lock_guard<std::mutex> l(m_recordMutex); return m_institutionName; }
bool InstructorRegistration::sendSuccess() { std::lock_guard<std::mutex> l(m_recordMutex); return m_sendSuccess; }
QString InstructorRegistration::serverTime() { std::lock_guard<std::mutex> l(m_recordMutex); return m_serverTime; }
QString InstructorRegistration::localTime() { std::lock_guard<std::mutex> l(m_recordMutex); return m_localTime; }

void InstructorRegistration::fetchCourseInfo(QStringList &courses, QStringList &lmsTypes, QStringList &remotes)
{
    // Without a host, the lists are left as the caller passed them; callers here pass empty ones.
    if (m_mainWindow)
        m_mainWindow->getAllCourseInfo(courses, lmsTypes, remotes);
}

IOperatingSysInfo *InstructorRegistration::makeOperatingSysInfo()
{
    // The caller takes ownership; platformInfo() keeps the object in m_operatingSysInfo.
    return new OperatingSysInfoLinux();
}

void InstructorRegistration::platformInfo(QString &platform, QString &version)
{
    // Its commands run outside the record lock; calls never overlap.
    std::lock_guard<std::mutex> lock(m_platformMutex);
    // The platform object is made on first use and then reused for later calls.
    if (!m_operatingSysInfo)
        m_operatingSysInfo.reset(makeOperatingSysInfo());
    platform = m_operatingSysInfo->platform();
    version = m_operatingSysInfo->platformVersion();
}

QString InstructorRegistration::versionText() const
{
    if (!m_variables)
        return QString();
    // Example: displayVersion "3.1" and buildNumber "42" give "3.1.42". Without variables the text
    // is empty.
    return QStringLiteral("%1.%2").arg(m_variables->displayVersion, m_variables->buildNumber);
}

QDate InstructorRegistration::today() const
{
    // Reached from writeLocked while m_recordMutex is held, which setClock() also takes, so
    // swapping the clock never races a save.
    return m_clock();
}

void InstructorRegistration::setClock(std::function<QDate()> clock)
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    m_clock = std::move(clock);
}

QString InstructorRegistration::newUuidText()
{
    // QUuid's text is braced, 38 characters; mid(1, 36) keeps the lowercase UUID without its
    // braces.
    return QUuid::createUuid().toString().toLower().mid(1, 36);
}

QJsonArray InstructorRegistration::sortedArray(QStringList list)
{
    // The list is a by-value copy, so the caller's order is kept. QString ordering compares UTF-16
    // code units case-sensitively, so "B" sorts before "a".
    std::sort(list.begin(), list.end());
    return QJsonArray::fromStringList(list);
}

IInstructorRegistrationPage *InstructorRegistration::createSettingsPage(TallyoNimboManager *nimboManager,
                                                                        TallyoSettings *settings,
                                                                        TallyoVariables *variables,
                                                                        MainWindow *mainWindow, QWidget *parent)
{
    // The settings dialog passes no controller: the page calls nothing on it.
    return new InstructorRegistrationPage(nimboManager, nullptr, settings, variables, this, mainWindow, parent);
}
