/*
 * Adapts the USB base to TallyoInterface. Poll, display, instructor-id, welcome and frequency
 * calls go straight to the ITallyoAPI facade. login() starts the facade's threads, and logout()
 * stops RF activity. The class keeps its own BaseManagement, apart from the facade's, to announce
 * a free frequency. Web, account and course operations have no USB counterpart and return empty
 * strings, empty lists, null, false or true without touching the device.
 */
#include "station/usb/tallyohid.h"

#include "core/basemanagementeventsqt.h"
#include "station/usb/basemanagement.h"
#include "station/usb/itallyoapi.h"

// api, eventsQt, events and splash are kept as given and not deleted; only the BaseManagement
// built from events belongs to this object.
TallyoHID::TallyoHID(ITallyoAPI *api, BaseManagementEventsQt *eventsQt, IBaseManagementEvents *events,
                     QSplashScreen *splash, TallyoInterface *parent)
    : TallyoInterface(UsbBase, parent)
    , m_eventsQt(eventsQt)
    , m_events(events)
    , m_api(api)
    , m_splash(splash)
    , m_baseManagement(new BaseManagement(events))
{
}

TallyoHID::~TallyoHID()
{
    delete m_baseManagement;
}

BaseManagementEventsQt *TallyoHID::getBaseManagementEvents()
{
    return m_eventsQt;
}

void TallyoHID::reStart()
{
    // Clears the session reference the facade's parser holds; the threads keep running.
    m_api->reInit();
}

BaseSessionID TallyoHID::openSession(const QString &, const QString &, const QUuid &, ErrResp &)
{
    // Session ids are a counter written as decimal text: the first call gives "0", the next "1".
    // The names, uuid and error are ignored.
    return std::to_string(m_openedSessions++);
}

bool TallyoHID::startVotes(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *)
{
    // Session parameters are not used on the USB path, here or in the three calls below.
    return m_api->startVotes(session, idx);
}

bool TallyoHID::sendScreenshot(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *)
{
    return m_api->sendScreenshot(session, idx);
}

bool TallyoHID::stopVotes(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *)
{
    return m_api->stopVotes(session, idx);
}

bool TallyoHID::startCaptureBaseCode(IVoteSessionMutators *session, const BaseIdx &idx, SessionsParameters *)
{
    return m_api->startCaptureBaseCode(session, idx);
}

bool TallyoHID::stopCaptureBaseCode()
{
    return m_api->stopCaptureBaseCode();
}

// Sends nothing to the base and leaves the session counter unchanged.
void TallyoHID::closeSession(ErrResp &)
{
}

void TallyoHID::printToScreenDevice(const QString &text, const int &line)
{
    // The text is passed on as UTF-8 bytes; the facade narrows the line number.
    m_api->printToScreenDevice(text.toUtf8().toStdString(), line);
}

bool TallyoHID::setInstructorId(std::string instructorId)
{
    return m_api->setInstructorRemoteId(instructorId);
}

bool TallyoHID::setWelcomeMessage(std::string welcome)
{
    return m_api->setWelcomeMessage(welcome);
}

bool TallyoHID::changeFrequencies(unsigned char first, unsigned char second, std::string instructorId)
{
    return m_api->changeFrequencies(first, second, instructorId);
}

void TallyoHID::soundFrequencies(unsigned int scanSeconds, unsigned char first, unsigned char second, bool,
                                 bool scan)
{
    // With scan set, the facade plays the pair for scanSeconds. Otherwise only the local
    // BaseManagement reports a free frequency and the base gets no command; the firmware-version
    // flag is ignored.
    if (scan) {
        m_api->soundFrequencies(scanSeconds, first, second);
        return;
    }
    m_baseManagement->frequenceFree();
}

void TallyoHID::login()
{
    // Starts the facade's five threads; repeated calls, and calls after a stop, do nothing there.
    m_api->run();
}

QString TallyoHID::login(const QString &, const QString &, ErrResp &)
{
    // Credential login does not apply and returns an empty string.
    return QString();
}

QString TallyoHID::instructorAccountCreation(const QUuid &, const QString &, const QString &, const QString &,
                                             const QString &, const QString &, ErrResp &)
{
    return QString();
}

QString TallyoHID::keepConnectionAlive(const QString &, const QString &, ErrResp &)
{
    return QString();
}

QJsonArray TallyoHID::getCourseDisciplines(ErrResp &)
{
    return QJsonArray();
}

void TallyoHID::logout()
{
    // Stopping RF activity also resets the base display; the threads keep running.
    m_api->stopRFActivity();
}

bool TallyoHID::getRegisteredForWebClickerId(const QString &, QString &, QString &, QString &, QString &,
                                             TallyoVuSettings *)
{
    // The USB base has no web clicker registry, so both overloads return false and leave the out
    // strings untouched.
    return false;
}

bool TallyoHID::getRegisteredForWebClickerId(const QString &, const QString &, const QString &, const QString &,
                                             const QString &, TallyoVuSettings *)
{
    return false;
}

CourseList TallyoHID::askCourseList(const QString &, QStringList &, bool)
{
    return CourseList();
}

CourseList TallyoHID::askOneCourseInfo(const QString &, QStringList &, bool, ErrResp &)
{
    return CourseList();
}

QString TallyoHID::askOneCourseRoster(const QString &, QStringList &, bool, ErrResp &)
{
    return QString();
}

QObject *TallyoHID::getCourseRosterHttpTransport()
{
    // No HTTP transport exists here; callers get null from both getters.
    return nullptr;
}

QObject *TallyoHID::getSessionHttpTransport()
{
    return nullptr;
}

bool TallyoHID::askRequestDeleteNimboCourse(const QString &, QStringList &, bool, ErrResp &)
{
    return false;
}

QStringList TallyoHID::askInstrDetails()
{
    return QStringList();
}

QStringList TallyoHID::askUnivList(const QString &, TallyoVuSettings *)
{
    return QStringList();
}

bool TallyoHID::RegisterInstructor(const QString &)
{
    // Reports success without doing anything, as deleteWebCourse and renameWebCourse do.
    return true;
}

bool TallyoHID::deleteWebCourse(const QString &)
{
    return true;
}

bool TallyoHID::renameWebCourse(const QString &, const QString &)
{
    return true;
}

QString TallyoHID::createWebCourse(WebServerCourse &, ErrResp &)
{
    return QString();
}

bool TallyoHID::searchInstitutions(QJsonObject &, const QString &, ErrResp &)
{
    // Reports success but leaves result and resp untouched.
    return true;
}

QString TallyoHID::getInstructorProfile(QJsonObject &, ErrResp &)
{
    return QString();
}

QString TallyoHID::setInstructorProfile(QJsonObject &, ErrResp &)
{
    return QString();
}

QString TallyoHID::passwordReset(QJsonObject &, ErrResp &)
{
    return QString();
}

QString TallyoHID::updatePassword(QJsonObject &, ErrResp &)
{
    return QString();
}

QString TallyoHID::sendCorrectAnswer(const QString &, const VoteSessionID &, QUuid, NimboQuestion *, bool)
{
    return QString();
}

QString TallyoHID::sendDeleteQuestion(NimboQuestion *, ErrResp &)
{
    return QString();
}

QString TallyoHID::sendDeleteSession(QUuid, ErrResp &)
{
    return QString();
}

bool TallyoHID::takesSelfPacedQuizzes() const
{
    // Decided by the HID base type inside the facade.
    return m_api->takesSelfPacedQuizzes();
}

unsigned int TallyoHID::getBaseFirmwareVersion()
{
    // The facade asks the base first and falls back on the parser's last value.
    return m_api->getBaseFirmwareVersion();
}

bool TallyoHID::checkNetworkConnectionWithServer(const QString &, bool)
{
    // There is no server for this base, so the connection check always fails.
    return false;
}

bool TallyoHID::checkVuSession(const QString &)
{
    return false;
}

QString TallyoHID::createInstructorRegistrationRecord(const QJsonObject &, const QString &, bool, ErrResp &, bool)
{
    return QString();
}

QString TallyoHID::updateInstructorRegistrationRecord(const QJsonObject &, const QString &, bool, ErrResp &, bool)
{
    return QString();
}

QString TallyoHID::getInstructorRegistrationServerTime(QJsonObject &, bool, ErrResp &, bool)
{
    return QString();
}

void TallyoHID::fireBaseFrequencyFreeSignal()
{
    // Gives the same free-frequency notice as soundFrequencies without scan, and can be reached
    // through a Qt connection.
    m_baseManagement->frequenceFree();
}
