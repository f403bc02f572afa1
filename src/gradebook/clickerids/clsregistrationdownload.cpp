/*
 * Looks up who registered an ID and routes each ID by its length, once "#" is removed. Twelve
 * characters go to the web-voting service, 36 to the cloud roster, and 1 to 8 to an HTTP GET whose
 * reply is read by downloadFinished. Before each lookup the GET address is chosen again from the
 * settings: the LMS web address with text replies when one is set, otherwise the registration
 * service with JSON replies. Results go into five index-aligned lists that are emptied before they
 * are filled. The owner reads them after downloadRegistrationDone.
 */
#include "gradebook/clickerids/clsregistrationdownload.h"

#include "core/controller.h"
#include "gradebook/model/clssession.h"
#include "platform/loghandlers.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "webvoting/tallyovumanager.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTime>

// lookUpRemoteId appends the percent-encoded ID directly after this path and query.
const QString ClsRegistrationDownload::combinedRegistrationGetURL =
    QStringLiteral("/v1/registration/info/clicker?clickerId=");
// The same host as the global settings' own default.
const QString ClsRegistrationDownload::defaultCombinedRegistrationServerHost =
    QStringLiteral("registration.nimbo.halvorn.com");
const QString ClsRegistrationDownload::firstNameJsonKey = QStringLiteral("firstName");
const QString ClsRegistrationDownload::lastNameJsonKey = QStringLiteral("lastName");
const QString ClsRegistrationDownload::studentIdJsonKey = QStringLiteral("studentId");
const QString ClsRegistrationDownload::clickerIdJsonKey = QStringLiteral("clickerId");
const QString ClsRegistrationDownload::emailJsonKey = QStringLiteral("email");
const QString ClsRegistrationDownload::countryCodeJsonKey = QStringLiteral("countryCode");
const QString ClsRegistrationDownload::disableFlagJsonKey = QStringLiteral("disableFlag");
const QString ClsRegistrationDownload::dateAddedJsonKey = QStringLiteral("dateAdded");
const QString ClsRegistrationDownload::dateUpdatedJsonKey = QStringLiteral("dateUpdated");
const QString ClsRegistrationDownload::dateDisabledJsonKey = QStringLiteral("dateDisabled");
const QString ClsRegistrationDownload::addURLJsonKey = QStringLiteral("addURL");

namespace {

// Has to match the string in the replies file, where downloadFinished ignores any reply that
// carries this mark.
const char kAbortedProperty[] = "tyoRegistrationAborted";

} // namespace

ClsRegistrationDownload::ClsRegistrationDownload(TallyoVuManager *vuManager, Controller *controller,
                                                 TallyoSettings *settings, TallyoVariables *variables, bool,
                                                 QObject *parent)
    : QObject(parent)
    , m_vuManager(vuManager)
    , m_settings(settings)
    , m_variables(variables)
    , m_controller(controller)
    , m_networkManager(new QNetworkAccessManager(this))
{
    // Null settings leave the address empty, so chooseLookupAddress falls back to the registration
    // service with JSON replies.
    m_connectToURL = m_settings ? m_settings->getLMSWebAddress() : QString();
    m_ignoreSslErrors = m_settings && m_settings->getIgnoreRegSslError();
    logLine(QtDebugMsg, stamped(QStringLiteral("ClsRegistrationDownload::ClsRegistrationDownload(): "
                                               "m_connectToURL=%1, SSLConfig=%2 at %3 %4")
                                    .arg(loggableUrl(QUrl::fromUserInput(m_connectToURL)),
                                         QStringLiteral("default"))));
    chooseLookupAddress();
    connect(m_networkManager, &QNetworkAccessManager::finished, this, &ClsRegistrationDownload::downloadFinished);
    // With no controller, no roster transport is attached until attachRosterTransport is called.
    if (m_controller)
        attachRosterTransport(m_controller->getNimboCourseRosterHttpTransport());
    // Inverts the global show-blocked setting; it is read once here and not again for each lookup.
    m_hideBlockedStudents = !clsGlobalSettingsXml::getNimboShowBlockedStudent();
}

ClsRegistrationDownload::~ClsRegistrationDownload()
{
    if (m_reply) {
        // The reply is marked before it is deleted, so a finished signal it emits while being torn
        // down is ignored by downloadFinished.
        m_reply->setProperty(kAbortedProperty, true);
        delete m_reply;
    }
}

void ClsRegistrationDownload::attachRosterTransport(QObject *transport)
{
    // The old transport is disconnected first, so roster replies from the old one stop arriving
    // and re-attaching the same one does not deliver each reply twice.
    if (m_rosterTransport)
        disconnect(m_rosterTransport, nullptr, this, nullptr);
    m_rosterTransport = transport;
    if (!transport)
        return;
    // These are string-based connections because the transport is typed only as QObject. Both
    // slots receive every roster reply, in the order they were connected.
    connect(transport, SIGNAL(on_courseRosterReceived(QString, ErrResp)), this,
            SLOT(courseRosterReceived(QString, ErrResp)));
    connect(transport, SIGNAL(on_courseRosterReceived(QString, ErrResp)), this,
            SLOT(courseRosterReceivedForLMS(QString, ErrResp)));
}

QString ClsRegistrationDownload::getCombinedRegistrationServerBase()
{
    QString host = clsGlobalSettingsXml::getNimboRegistrationServerHost();
    if (host.isEmpty())
        host = defaultCombinedRegistrationServerHost;
    const QString scheme = clsGlobalSettingsXml::getIsNimboRegistrationServerSecure() ? QStringLiteral("https://")
                                                                                      : QStringLiteral("http://");
    return scheme + host;
}

QString ClsRegistrationDownload::loggableUrl(const QUrl &url)
{
    return url.toString(QUrl::RemovePassword);
}

// A set LMS address means tab-separated text replies; an empty or all-blank one means the
// registration service and JSON.
void ClsRegistrationDownload::chooseLookupAddress()
{
    m_connectToURL = m_settings ? m_settings->getLMSWebAddress() : QString();
    if (!m_connectToURL.trimmed().isEmpty()) {
        m_jsonReply = false;
        if (m_connectToURL.startsWith(QLatin1String("SQL"), Qt::CaseInsensitive))
            m_connectToURL.remove(0, 3);
        return;
    }
    m_connectToURL = getCombinedRegistrationServerBase() + combinedRegistrationGetURL;
    m_jsonReply = true;
}

void ClsRegistrationDownload::setConnectToURL(const QString &url)
{
    m_connectToURL = url;
}

void ClsRegistrationDownload::downloadRegistration(QString id)
{
    // Settings are read again on every lookup, so changes take effect without a new object. This
    // also replaces any address given earlier through setConnectToURL.
    m_ignoreSslErrors = m_settings && m_settings->getIgnoreRegSslError();
    chooseLookupAddress();
    TYO7_DEBUG() << '"' + id + '"';
    // Every "#" is removed, not only a leading one, so "#1A2B3C" has six characters and goes to
    // the remote-ID lookup.
    id.remove(QLatin1Char('#'));
    // The hop and resend limits apply to each lookup, not to the object's lifetime.
    m_hrefCount = 0;
    m_redirectCount = 0;
    m_retryCount = 0;
    const int length = id.size();
    if (length == 12)
        return lookUpWebClickerId(id);
    if (length == 36)
        return lookUpCloudId(id);
    if (length >= 1 && length <= 8)
        return lookUpRemoteId(id);
    // No service can answer an ID of this length; end the lookup so that
    // the owner's walk moves on.
    clearResultLists();
    finishLookup(0);
}

void ClsRegistrationDownload::lookUpWebClickerId(const QString &id)
{
    // Nothing is asked; the lists are emptied all the same, since the owner
    // reads them after every end and would take the previous ID's
    // registrations for this one's.
    if (clsGlobalSettingsXml::isNimboEnabled()) {
        clearResultLists();
        return finishLookup(0);
    }
    // Runs VuIDMaxRetryTimes + 1 tries, which is four with a limit of 3; the lists are cleared at
    // the start of each try.
    for (int attempt = 0; attempt <= VuIDMaxRetryTimes; ++attempt) {
        clearResultLists();
        QString studentId, lastName, firstName, middleName;
        if (askWebClickerRegistration(id, studentId, lastName, firstName, middleName)) {
            // A good answer from the web-voting service fills exactly one row in all five lists.
            m_clickerIDList << id;
            m_studentIDList << studentId;
            m_studentLastNameList << lastName;
            m_studentFirstNameList << firstName;
            m_studentMiddleNameList << middleName;
            return finishLookup(0);
        }
        logLine(QtWarningMsg,
                stamped(QStringLiteral("ClsRegistrationDownload::downloadRegistration(): error=%1, queryID=%2 at %3 %4")
                            .arg(QStringLiteral("Vu ID registration error"), id)));
    }
    // Every try failed, so the lookup ends with -1 and empty lists.
    finishLookup(-1);
}

bool ClsRegistrationDownload::askWebClickerRegistration(const QString &id, QString &studentId, QString &lastName,
                                                        QString &firstName, QString &middleName)
{
    return m_vuManager
        && m_vuManager->getRegisteredForWebClickerId(id, studentId, lastName, firstName, middleName, nullptr);
}

void ClsRegistrationDownload::lookUpCloudId(const QString &id)
{
    // If the roster failed earlier, there are no settings or the mobile tab is off, the lookup
    // ends at once with 0 and empty lists, and the query list is cleared too.
    if (m_rosterFailed || !m_settings || !m_settings->getMobileTab()) {
        clearResultLists();
        m_queryClickerIdList.clear();
        return finishLookup(0);
    }
    m_queryID = id;
    // A cached roster answers at once without any network request.
    if (!m_enrollments.isEmpty()) {
        checkForNimboStudent(m_queryID);
        return finishLookup(0);
    }
    // Otherwise the roster is requested first; this path emits nothing itself.
    getEnrollmentsForClass();
}

void ClsRegistrationDownload::lookUpRemoteId(const QString &id)
{
    // The ID is normalized and its first character dropped. The replies compare each answer's
    // clicker ID against this value.
    m_queryID = clsSession::normalizeClicker(id).mid(1);
    // Hexadecimal IDs are unchanged by the encoding; anything else cannot
    // alter the request's path or query.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(m_queryID.trimmed()));
    m_requestUrl = QUrl::fromUserInput(m_connectToURL + encoded);
    TYO7_DEBUG() << loggableUrl(m_requestUrl);
    httpGET(m_requestUrl);
}

void ClsRegistrationDownload::httpGET(const QUrl &url)
{
    QNetworkRequest request(url);
    const QString version = m_variables ? m_variables->versionFull : QString();
    request.setRawHeader("User-Agent", "tallyo " + version.toLocal8Bit());
    // Both fields point to the new reply; downloadFinished handles only the reply that m_inFlight
    // still holds.
    m_reply = m_networkManager->get(request);
    m_inFlight = m_reply;
    connect(m_reply, &QNetworkReply::downloadProgress, this, &ClsRegistrationDownload::downloadProgress);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &ClsRegistrationDownload::error);
    // The handler is connected only when the setting is on, and even then it only logs the errors.
    if (m_ignoreSslErrors)
        connect(m_reply, &QNetworkReply::sslErrors, this, &ClsRegistrationDownload::ignoreSslErrors);
}

void ClsRegistrationDownload::abortDownload()
{
    if (!m_reply)
        return;
    TYO7_DEBUG() << "Abort download, reply exists";
    // Both pointers are cleared before abort, because abort may deliver finished at once and that
    // reply must then count as stale.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    m_inFlight = nullptr;
    reply->setProperty(kAbortedProperty, true);
    reply->abort();
    // Released with deleteLater, as Qt advises for network replies, instead of being deleted
    // inside its own signal chain.
    reply->deleteLater();
}

void ClsRegistrationDownload::downloadProgress(qint64, qint64) {}

void ClsRegistrationDownload::error(QNetworkReply::NetworkError networkError)
{
    TYO7_DEBUG() << "error in download:" << networkError;
    logLine(QtWarningMsg, stamped(QStringLiteral("ClsRegistrationDownload::error(): error=%1, requestUrl=%2 at %3 %4")
                                      .arg(QString::number(int(networkError)), loggableUrl(m_requestUrl))));
    // The reply is released by the finish handler, which still follows.
}

void ClsRegistrationDownload::ignoreSslErrors(const QList<QSslError> &errors)
{
    for (const QSslError &sslError : errors) {
        TYO7_DEBUG() << '"' + sslError.errorString() + '"';
        logLine(QtWarningMsg,
                stamped(QStringLiteral("ClsRegistrationDownload::ignoreSslErrors(): error=%1, requestUrl=%2 at %3 %4")
                            .arg(sslError.errorString(), loggableUrl(m_requestUrl))));
    }
    // Certificates are always verified: the setting only has the errors
    // logged, and an untrusted service fails the lookup.
}

void ClsRegistrationDownload::finishLookup(int result)
{
    // The lookup paths end here, with 0 for lists that can be read, even if they are empty, and -1
    // for a failure.
    emit downloadRegistrationDone(result);
}

void ClsRegistrationDownload::clearResultLists()
{
    m_clickerIDList.clear();
    m_studentIDList.clear();
    m_studentLastNameList.clear();
    m_studentFirstNameList.clear();
    m_studentMiddleNameList.clear();
}

void ClsRegistrationDownload::logLine(QtMsgType type, const QString &text)
{
    // An empty context is passed, so the line carries no file or function position.
    errorMessageHandler(type, QMessageLogContext(), text);
}

QString ClsRegistrationDownload::stamped(QString text)
{
    // Fills the two lowest placeholders still open: "at %3 %4" after an earlier arg(a, b) becomes
    // the current date and "hh:mm:ss.zzz" time.
    return text.arg(QDate::currentDate().toString(Qt::TextDate),
                    QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")));
}

QString ClsRegistrationDownload::sevenCharacterRule(const QString &clickerId)
{
    // "1234567" becomes "01234567"; IDs of any other length come back unchanged.
    return clickerId.size() == 7 ? QLatin1Char('0') + clickerId : clickerId;
}

void ClsRegistrationDownload::appendRegistration(const StudentDetails::StudentRegistrationInfo &record)
{
    m_clickerIDList << sevenCharacterRule(record.clickerId);
    m_studentIDList << record.studentId;
    m_studentLastNameList << record.lastName;
    m_studentFirstNameList << record.firstName;
    // An empty middle name is added so all five lists keep the same length and indexes.
    m_studentMiddleNameList << QString();
}
