/*
 * Connects to Desire2Learn. It builds API routes and signs each request URL with HMAC-SHA256
 * signatures under the application key and the user key, and it obtains the user key through a
 * browser log-in. verifyCredentials listens on the loopback callback port, opens the log-in page
 * whose target is the local callback URL, and blocks in a nested event loop. on_newConnection
 * accepts loopback sockets, and on_readyRead reads the redirect's request line through
 * parseCallbackLine, stores the pair and ends the wait through endLoginWait. The clock, callback
 * port and listen addresses are shared by all instances and can be set, and m_alive lets the wait
 * notice that the object was destroyed while it ran.
 */
#include "d2lintegrator.h"

#include "gradebook/window/gradebookwindow.h"
#include "platform/loghandlers.h"
#include "platform/urlopener.h"
#include "settings/clsglobalsettingsxml.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

// Used whenever the configuration forces no version, to fill each route's :apiversion:.
const QString D2LIntegrator::d2l_ApiVersionDefault = QStringLiteral("1.4");
const QString D2LIntegrator::d2l_ApiRootPath_LE = QStringLiteral("d2l/api/le/");
const QString D2LIntegrator::d2l_ApiRootPath_LP = QStringLiteral("d2l/api/lp/");
const QString D2LIntegrator::d2l_ApiVersionInfo = D2LIntegrator::d2l_ApiRootPath_LE + QStringLiteral("versions/");
// Words between colons are placeholders replaced before a request is sent; authenticationUrl fills
// these three, and buildUrlPath fills :apiversion: in the others.
const QString D2LIntegrator::EndPoint_AuthenticateUser =
    QStringLiteral("/d2l/auth/api/token?x_a=:appid:&x_b=:hashvalue:&x_target=:targeturl:");
const QString D2LIntegrator::EndPoint_GetCourseList =
    D2LIntegrator::d2l_ApiRootPath_LP + QStringLiteral(":apiversion:/enrollments/myenrollments/");
const QString D2LIntegrator::EndPoint_GetSectionList =
    D2LIntegrator::d2l_ApiRootPath_LP + QStringLiteral(":apiversion:/:courseid:/sections/");
const QString D2LIntegrator::EndPoint_GetSection =
    D2LIntegrator::d2l_ApiRootPath_LP + QStringLiteral(":apiversion:/:courseid:/sections/:sectionid:");
const QString D2LIntegrator::EndPoint_GetRoster =
    D2LIntegrator::d2l_ApiRootPath_LE + QStringLiteral(":apiversion:/:courseid:/classlist/");
const QString D2LIntegrator::EndPoint_GetAssignmentList =
    D2LIntegrator::d2l_ApiRootPath_LE + QStringLiteral(":apiversion:/:courseid:/grades/");
const QString D2LIntegrator::EndPoint_GetSubmissions =
    D2LIntegrator::d2l_ApiRootPath_LE + QStringLiteral(":apiversion:/:courseid:/grades/values/:studentid:/");
const QString D2LIntegrator::EndPoint_CreateAssignment =
    D2LIntegrator::d2l_ApiRootPath_LE + QStringLiteral(":apiversion:/:courseid:/grades/");
const QString D2LIntegrator::EndPoint_EditAssignment =
    D2LIntegrator::d2l_ApiRootPath_LE + QStringLiteral(":apiversion:/:courseid:/grades/");
const QString D2LIntegrator::EndPoint_uploadStudentScore =
    D2LIntegrator::d2l_ApiRootPath_LE + QStringLiteral(":apiversion:/:courseid:/grades/:assignmentid:/values/:studentid:");
// Roster CSV columns: each line item takes the student ID, the names and the identifier, and ends
// with "#".
const QString D2LIntegrator::RosterFile_Header =
    QStringLiteral("Username,Last Name,First Name,Identifier,End-of-Line Indicator");
const QString D2LIntegrator::RosterFile_LineItem = QStringLiteral(":studentid:,:last:,:first:,:identifier:,#");
const QString D2LIntegrator::RosterFile_Name = QStringLiteral("gradesexport.csv");
// :points: stands unquoted, so it must be replaced by a JSON number.
const QString D2LIntegrator::JSON_Template_Assignment = QStringLiteral(
    "{\"MaxPoints\": :points:,\"CanExceedMaxPoints\": true,\"IsBonus\": false,"
    "\"ExcludeFromFinalGradeCalculation\": false,\"GradeSchemeId\": null,\"Name\": \":name:\",\"ShortName\": \"\","
    "\"GradeType\": \"Numeric\",\"CategoryId\": 0,\"Description\": {\"Content\": \":description:\",\"Type\": \"text\"}}");
const QString D2LIntegrator::JSON_Template_Score =
    QStringLiteral("{\"GradeObjectType\": 1,\"PointsNumerator\": :score:}");
const QString D2LIntegrator::JSON_Template_ProductVersion = QStringLiteral("{\"ProductCode\": \"\",\"Version\": \"\"}");
const QString D2LIntegrator::DisplayNameFieldSepeartor = QStringLiteral(",");
// The callback's path; parseCallbackLine accepts only a request for exactly this path.
const QString D2LIntegrator::CallbackPath = QStringLiteral("/secret");

namespace {
// An empty clock means the current UTC time, and the port starts at iPort; both are shared by
// every instance.
D2LIntegrator::Clock s_clock;
quint16 s_callbackPort = D2LIntegrator::iPort;
// Both loopbacks are listed, since a browser opening localhost may try either one.
QList<QHostAddress> s_listenAddresses{QHostAddress(QHostAddress::LocalHost),
                                      QHostAddress(QHostAddress::LocalHostIPv6)};
// Sent as the callback's answer so that the browser tab which received it closes.
const QByteArray kClosingScript = "<script>window.open('','_self',''); window.close()</script>";
const char *const kPortBusy = QT_TRANSLATE_NOOP(
    "D2LIntegrator", "The Desire2Learn log-in could not listen on port %1 for the browser's answer. Close the "
                     "program that uses this port and try again.");
const char *const kLoginCancelled = QT_TRANSLATE_NOOP("D2LIntegrator", "The Desire2Learn log-in was cancelled.");
} // namespace

// Replaces the signing time for all instances, and an empty function restores the system clock.
void D2LIntegrator::setClock(Clock clock)
{
    s_clock = std::move(clock);
}

// Takes effect at the next verifyCredentials, for all instances.
void D2LIntegrator::setCallbackPort(quint16 port)
{
    s_callbackPort = port;
}

quint16 D2LIntegrator::callbackPort()
{
    return s_callbackPort;
}

void D2LIntegrator::setListenAddresses(const QList<QHostAddress> &addresses)
{
    s_listenAddresses = addresses;
}

QList<QHostAddress> D2LIntegrator::listenAddresses()
{
    return s_listenAddresses;
}

D2LIntegrator::D2LIntegrator(GradebookWindow *window, AdminWizardConfig config, unsigned int connectionIndex,
                             QObject *parent)
    : D2LCanvasIntegrator(window, config, connectionIndex, parent)
    , m_lmsConfig(QStringLiteral("./"))
    , m_alive(std::make_shared<bool>(true))
{
    m_lmsType = 5;
    m_tcpServer = new QTcpServer(this);
    // Custom keys from the wizard replace the issued ones.
    if (m_adminWizardConfig.d2lUseCustomKeys) {
        m_appId = m_adminWizardConfig.d2lApplicationID;
        m_appKey = m_adminWizardConfig.d2lApplicationKey;
    } else {
        // The issued application keys live in the global settings, never in the code.
        m_appId = clsGlobalSettingsXml::getD2LApplicationID();
        m_appKey = clsGlobalSettingsXml::getD2LApplicationKey();
    }
}

D2LIntegrator::~D2LIntegrator()
{
    *m_alive = false;
    endLoginWait();
}

bool D2LIntegrator::abortSync(bool abort)
{
    // An abort also ends a waiting log-in, and the result is always false.
    LMSIntegrator::abortSync(abort);
    if (abort)
        endLoginWait();
    return false;
}

QString D2LIntegrator::getApiVersion() const
{
    const QString forced = m_adminWizardConfig.d2lForceAPIVersion.trimmed();
    // A blank forced version falls back to the default: "" gives "1.4", while " 1.3 " gives "1.3".
    return forced.isEmpty() ? d2l_ApiVersionDefault : forced;
}

QString D2LIntegrator::createAuthenticatedURL(QString method, QString route, QString userId, QString userKey,
                                              double &apiVersion)
{
    // A blank user ID means the pair from the browser log-in is used, key included.
    if (userId.trimmed().isEmpty()) {
        userId = m_d2lUserId;
        userKey = m_d2lUserKey;
    }
    // apiVersion receives the version as a number, for example 1.4.
    apiVersion = getApiVersion().toDouble();
    return buildUrlPath(method, route, userId, userKey);
}

QString D2LIntegrator::buildUrlPath(QString method, QString route, QString userId, QString userKey)
{
    route.replace(QStringLiteral(":apiversion:"), getApiVersion().trimmed());
    TYO7_DEBUG() << QStringLiteral("\"%1\"").arg(route);
    const QDateTime now = s_clock ? s_clock() : QDateTime::currentDateTimeUtc();
    const QString stamp = QString::number(now.toSecsSinceEpoch());
    // The signed text is the upper-cased method, "&/", the route with its version, "&" and the
    // time in whole seconds since the epoch, for example "GET&/d2l/api/le/versions/&" followed by
    // those seconds.
    const QString text = method.toUpper() + QStringLiteral("&/") + route + QLatin1Char('&') + stamp;
    // x_c is signed with the application key and x_d with the user key, both over the same text,
    // and x_t carries the stamp that was signed.
    const QString query = QStringLiteral("?x_a=") + m_appId + QStringLiteral("&x_b=") + userId +
                          QStringLiteral("&x_c=") + urlSafeSignature(text, m_appKey) + QStringLiteral("&x_d=") +
                          urlSafeSignature(text, userKey) + QStringLiteral("&x_t=") + stamp;
    // Routes are relative: an address without its closing "/" would name another host.
    return endpointUrl(route) + query;
}

QString D2LIntegrator::hmac_Sha256(const QString &message, const QString &key)
{
    // Keys longer than 64 characters are first hashed to 32 bytes, as HMAC does with keys longer
    // than SHA-256's 64-byte block; shorter keys are used as their Latin-1 bytes.
    const QByteArray keyBytes =
        key.size() <= 64 ? key.toLatin1() : QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray digest =
        QMessageAuthenticationCode::hash(message.toUtf8(), keyBytes, QCryptographicHash::Sha256);
    // The standard Base64 of the 32-byte digest is 44 characters and ends with one "=".
    return QString::fromLatin1(digest.toBase64());
}

QString D2LIntegrator::urlSafeSignature(const QString &message, const QString &key)
{
    QString signature = hmac_Sha256(message, key);
    // Gives the Base64url form without padding, so "a+b/c=" becomes "a-b_c" and the signature
    // needs no escaping in a query.
    signature.remove(QLatin1Char('='));
    signature.replace(QLatin1Char('+'), QLatin1Char('-'));
    signature.replace(QLatin1Char('/'), QLatin1Char('_'));
    return signature;
}

void D2LIntegrator::sendMessageToSbMessageToGbScreen(QString message, QString detail)
{
    // An empty detail shows the API version, for example "API v1.4".
    if (detail.trimmed().isEmpty())
        detail = QStringLiteral("API v") + getApiVersion();
    if (m_gradebookWindow)
        m_gradebookWindow->updateStatusBar(message.trimmed(), detail.trimmed(),
                                           GradebookWindow::StatusBarMessageTimeout);
}

QString D2LIntegrator::callbackUrl() const
{
    return QStringLiteral("http://localhost:%1%2").arg(s_callbackPort).arg(CallbackPath);
}

QString D2LIntegrator::authenticationUrl() const
{
    const QString callback = callbackUrl();
    // The callback URL is signed with the application key and passed percent-encoded as x_target.
    const QString hash = urlSafeSignature(callback, m_appKey);
    const QString target = QString::fromLatin1(QUrl::toPercentEncoding(callback));
    QString address = m_lmsUrl;
    // The endpoint begins with "/", so a trailing slash on the address is dropped to keep a single
    // one.
    if (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    QString endpoint = EndPoint_AuthenticateUser;
    endpoint.replace(QStringLiteral(":appid:"), m_appId);
    endpoint.replace(QStringLiteral(":hashvalue:"), hash);
    endpoint.replace(QStringLiteral(":targeturl:"), target);
    return address + endpoint;
}

const QString D2LIntegrator::verifyCredentials()
{
    // Credentials stored in the configuration skip the browser log-in.
    if (!m_adminWizardConfig.d2lUserID.trimmed().isEmpty() && !m_adminWizardConfig.d2lUserKey.trimmed().isEmpty())
        return QString();
    m_credentialsWriteFailed = false;
    const QString url = authenticationUrl();
    // A server deleted after an earlier failed listen leaves nothing to listen with.
    if (!m_tcpServer)
        return tr(kPortBusy).arg(s_callbackPort);
    // A server left listening from an earlier log-in is closed and unhooked first, so connecting
    // it again below does not run on_newConnection twice per connection.
    if (m_tcpServer->isListening()) {
        m_tcpServer->close();
        m_tcpServer->disconnect();
    }
    // Loopback only: nobody else on the network may hand us a user context.
    // The browser may call back on either loopback, so each one this machine
    // has must be ours; a loopback it lacks (no IPv6) cannot be called on.
    bool listening = false;
    bool taken = false;
    for (const QHostAddress &address : qAsConst(s_listenAddresses)) {
        // The first address uses m_tcpServer, and each later one gets its own server, kept in
        // m_extraServers.
        QTcpServer *server = listening ? new QTcpServer(this) : m_tcpServer;
        if (!server->listen(address, s_callbackPort)) {
            TYO7_DEBUG() << "log-in callback: cannot listen on" << address.toString() << s_callbackPort
                         << server->errorString();
            const QAbstractSocket::SocketError error = server->serverError();
            // A loopback the machine lacks shows as address-not-available or unsupported and is
            // passed over. Any other failure, such as the port being in use, marks the port taken.
            taken = taken
                    || (error != QAbstractSocket::SocketAddressNotAvailableError
                        && error != QAbstractSocket::UnsupportedSocketOperationError);
            if (server != m_tcpServer)
                delete server;
            continue;
        }
        if (server != m_tcpServer)
            m_extraServers.append(server);
        connect(server, &QTcpServer::newConnection, this, &D2LIntegrator::on_newConnection);
        listening = true;
    }
    // The log-in cannot start unless every loopback the machine has is listened on, so all servers
    // are deleted and the port is reported busy.
    if (!listening || taken) {
        qDeleteAll(m_extraServers);
        m_extraServers.clear();
        delete m_tcpServer;
        m_tcpServer = nullptr;
        return tr(kPortBusy).arg(s_callbackPort);
    }
    TYO7_DEBUG() << "D2L log-in:" << QStringLiteral("\"%1\"").arg(url);
    UrlOpener::open(QUrl(url, QUrl::TolerantMode));
    // Called directly, with no sender, it takes any connection that arrived before the loop runs.
    on_newConnection();
    // This copy of the flag outlives the object, so it can still be read after the loop if the
    // destructor ran inside it.
    const std::shared_ptr<bool> alive = m_alive;
    QEventLoop loop;
    m_loginLoop = &loop;
    // Blocks here until endLoginWait quits the loop, whether after a callback, an abort or
    // destruction.
    loop.exec();
    if (!*alive)
        return QString();
    m_loginLoop = nullptr;
    // An empty pair means the loop ended without a usable callback, for example through abortSync.
    if (m_d2lUserId.isEmpty() || m_d2lUserKey.isEmpty()) {
        endLoginWait();
        return tr(kLoginCancelled);
    }
    return QString();
}

void D2LIntegrator::endLoginWait()
{
    // m_tcpServer may be null after a failed listen, and null entries are skipped.
    const QList<QTcpServer *> servers = QList<QTcpServer *>{m_tcpServer} + m_extraServers;
    for (QTcpServer *server : servers) {
        if (!server)
            continue;
        server->disconnect(this);
        server->close();
    }
    if (m_loginLoop) {
        m_loginLoop->exit(0);
        m_loginLoop->quit();
        m_loginLoop = nullptr;
    }
}

void D2LIntegrator::on_newConnection()
{
    // sender() is null when verifyCredentials calls this directly, and every server is then
    // drained.
    auto *server = qobject_cast<QTcpServer *>(sender());
    const QList<QTcpServer *> servers = server ? QList<QTcpServer *>{server}
                                               : QList<QTcpServer *>{m_tcpServer} + m_extraServers;
    for (QTcpServer *each : servers) {
        while (each && each->hasPendingConnections()) {
            QTcpSocket *socket = each->nextPendingConnection();
            // Only loopback peers may deliver a user context; others are dropped at once.
            if (!socket->peerAddress().isLoopback()) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            m_clientSocket = socket;
            // Bounded, so an endless line cannot fill the memory.
            socket->setReadBufferSize(2 * MaxCallbackLineLength);
            connect(socket, &QTcpSocket::readyRead, this, &D2LIntegrator::on_readyRead);
            // Data that arrived before the connect raises no new readyRead, so one is queued to
            // read it.
            if (socket->bytesAvailable() > 0)
                QMetaObject::invokeMethod(socket, "readyRead", Qt::QueuedConnection);
        }
    }
}

bool D2LIntegrator::parseCallbackLine(const QByteArray &rawLine, QString &userId, QString &userKey)
{
    if (rawLine.size() > MaxCallbackLineLength)
        return false;
    QByteArray line = rawLine;
    // Anything after a NUL byte is ignored.
    const int zero = line.indexOf('\0');
    if (zero >= 0)
        line.truncate(zero);
    if (!line.startsWith("GET "))
        return false;
    // Example: "GET /secret?x_a=ID&x_b=KEY HTTP/1.1" gives the target "/secret?x_a=ID&x_b=KEY",
    // the user ID "ID" and the key "KEY".
    QByteArray target = line.mid(4);
    const int blank = target.indexOf(' ');
    if (blank >= 0)
        target.truncate(blank);
    target = target.trimmed();
    const QUrl url(QString::fromLatin1(target), QUrl::StrictMode);
    // Strict parsing and an exact path reject malformed targets and requests for any other path.
    if (!url.isValid() || url.path() != CallbackPath)
        return false;
    const QUrlQuery query(url);
    // Both values must be present, and both must be non-empty after decoding and trimming.
    if (!query.hasQueryItem(QStringLiteral("x_a")) || !query.hasQueryItem(QStringLiteral("x_b")))
        return false;
    userId = query.queryItemValue(QStringLiteral("x_a"), QUrl::FullyDecoded).trimmed();
    userKey = query.queryItemValue(QStringLiteral("x_b"), QUrl::FullyDecoded).trimmed();
    return !userId.isEmpty() && !userKey.isEmpty();
}

void D2LIntegrator::on_readyRead()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    while (true) {
        // Lines are handled as they complete, and other request lines and headers fail parsing and
        // are skipped.
        if (!socket->canReadLine()) {
            // A line this long is no browser's redirect.
            if (socket->bytesAvailable() > MaxCallbackLineLength)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine();
        QString userId;
        QString userKey;
        if (!parseCallbackLine(line, userId, userKey))
            continue;
        m_d2lUserId = userId;
        m_d2lUserKey = userKey;
        // Without auto-login the stored pair is overwritten with empty strings, so the key lives
        // only in the members.
        const bool remember = m_lmsConfig.getAutoLogin();
        const bool idWritten = m_lmsConfig.setD2LuserID(remember ? userId : QString(), m_connectionIndex);
        const bool keyWritten = m_lmsConfig.setD2LUserKey(remember ? userKey : QString(), m_connectionIndex);
        // A failed write of either value is recorded in m_credentialsWriteFailed.
        m_credentialsWriteFailed = !(idWritten && keyWritten);
        socket->write(kClosingScript);
        socket->flush();
        socket->disconnectFromHost();
        // Only one callback is taken: every socket and server is unhooked and closed before the
        // wait ends.
        if (m_clientSocket && m_clientSocket != socket)
            m_clientSocket->disconnect(this);
        socket->disconnect(this);
        const QList<QTcpServer *> servers = QList<QTcpServer *>{m_tcpServer} + m_extraServers;
        for (QTcpServer *server : servers) {
            if (!server)
                continue;
            server->disconnect(this);
            server->close();
        }
        endLoginWait();
        return;
    }
}

void D2LIntegrator::getApiVersionInformationFromLMS()
{
    // "?NA?" remains when the request fails or the reply is not OK.
    m_latestApiVersion = QStringLiteral("?NA?");
    // Signed with the configuration's user pair rather than the pair from the log-in.
    const QString url = buildUrlPath(QStringLiteral("GET"), d2l_ApiVersionInfo, m_adminWizardConfig.d2lUserID,
                                     m_adminWizardConfig.d2lUserKey);
    TYO7_DEBUG() << JSON_Template_ProductVersion;
    HttpCommunication http;
    // A blocking request, where only the reason "OK" counts as success.
    const QString reason = http.get(url, QStringLiteral("application/json"), QString());
    if (reason != QLatin1String("OK"))
        return;
    TYO7_DEBUG() << http.m_replyText;
    const QJsonValue latest = QJsonDocument::fromJson(http.m_replyText.toUtf8()).object().value(
        QStringLiteral("LatestVersion"));
    // A reply without a LatestVersion string is read as version 1.0.
    m_latestApiVersion = latest.isString() ? latest.toString() : QStringLiteral("1.0");
}
