/*
 * Keeps the chosen API and search hosts, their secure flags and a request delay in one
 * process-wide record guarded by a mutex, and builds base URLs from it on demand. Setters write
 * the record under the lock, and every getter first takes a copy, so a host and its flag always
 * come from the same moment. An empty host means the built-in default, which uses the fixed
 * default scheme and ignores the secure flag. The constructor seeds the record from the global
 * settings file, and later Set or Reset calls override it.
 */
#include "cloud/client/serverpath.h"

#include "settings/clsglobalsettingsxml.h"

#include <QMutex>
#include <QMutexLocker>
#include <QUuid>

// The production hosts are the ones the global settings file names by default.
const QString ServerPath::LOCAL_HOST = QStringLiteral("localhost:8080");
const QString ServerPath::DEV_HOST = QStringLiteral("dev-api.nimbo.halvorn.com");
const QString ServerPath::QA_HOST = QStringLiteral("qa-api.nimbo.halvorn.com");
const QString ServerPath::CHARTER_HOST = QStringLiteral("charter.nimbo.halvorn.com");
const QString ServerPath::BETA_HOST = QStringLiteral("beta-api.nimbo.halvorn.com");
const QString ServerPath::PROD_HOST = QStringLiteral("api.nimbo.halvorn.com");
const QString ServerPath::LOCAL_HOST_ON_SEARCH = QStringLiteral("localhost:8080");
const QString ServerPath::DEV_HOST_ON_SEARCH = QStringLiteral("dev-search.nimbo.halvorn.com");
const QString ServerPath::QA_HOST_ON_SEARCH = QStringLiteral("qa-search.nimbo.halvorn.com");
const QString ServerPath::CHARTER_HOST_ON_SEARCH = QStringLiteral("charter.nimbo.halvorn.com");
const QString ServerPath::BETA_HOST_ON_SEARCH = QStringLiteral("beta-search.nimbo.halvorn.com");
const QString ServerPath::PROD_HOST_ON_SEARCH = QStringLiteral("search.nimbo.halvorn.com");
const QString ServerPath::HTTP = QStringLiteral("http://");
const QString ServerPath::HTTPS = QStringLiteral("https://");
const QString ServerPath::WS = QStringLiteral("ws://");
const QString ServerPath::WSS = QStringLiteral("wss://");
const QString ServerPath::SERVER_PATH_SUFFIX = QStringLiteral("/palvex/v1");
const QString ServerPath::SERVER_PATH_SUFFIX_V2 = QStringLiteral("/palvex/v2");
const QString ServerPath::SERVER_PATH_SUFFIX_V3 = QStringLiteral("/palvex/v3");
const QString ServerPath::SERVER_PATH_SUFFIX_V4 = QStringLiteral("/palvex/v4");
const QString ServerPath::SERVER_PATH_SUFFIX_V6 = QStringLiteral("/palvex/v6");
const QString ServerPath::SERVER_PATH_SUFFIX_V7 = QStringLiteral("/palvex/v7");
const QString ServerPath::SERVER_PATH_SUFFIX_V10 = QStringLiteral("/palvex/v10");
const QString ServerPath::HTTP_PREFIX = QStringLiteral("https://");
const QString ServerPath::WS_PREFIX = QStringLiteral("wss://");
const QString ServerPath::DEFAULT_HOSTNAME = QStringLiteral("api.nimbo.halvorn.com");
const QString ServerPath::HTTP_PREFIX_ON_SEARCH = QStringLiteral("https://");
const QString ServerPath::DEFAULT_HOSTNAME_ON_SEARCH = QStringLiteral("search.nimbo.halvorn.com");
const QString ServerPath::defaultInstructorRegistrationServerHost = QStringLiteral("registration.nimbo.halvorn.com");

namespace {
// The single shared record behind every ServerPath call; it is reached only through selection(),
// while the mutex is held.
struct Selection
{
    // Empty means the default API host; otherwise a host with an optional port, for example
    // "localhost:8080".
    QString customHostname;
    // Used only while customHostname is non-empty; true picks the secure scheme (https or wss) and
    // false picks the plain one.
    bool useSecure = true;
    QString customHostnameOnSearch;
    bool useSecureOnSearch = true;
    // Stored and returned as given; nothing here checks its range or applies it to a request.
    int requestDelay = 0;
};

// Written at start-up on the main thread and read from the answer-polling
// thread as well, so every access goes through one lock.
QMutex &selectionMutex()
{
    static QMutex mutex;
    return mutex;
}

// A function-local static is built on first use, so the record exists before any static
// initialiser in another file can call a setter.
Selection &selection()
{
    static Selection state;
    return state;
}

// Returns a copy taken under the lock, so callers can read several fields without holding the
// mutex or seeing a half-written update.
Selection snapshot()
{
    QMutexLocker lock(&selectionMutex());
    return selection();
}

const QString kAuxLocalHost = QStringLiteral("localhost:2100");
const QString kAuxTestHost = QStringLiteral("aux-test.nimbo.halvorn.com:2100");

// Reads the element from the NIMBO group and trims surrounding whitespace before testing it.
QString auxKey(const QString &element)
{
    const QString value =
        clsGlobalSettingsXml::getNodeValueOnly(clsGlobalSettingsXml::setting_Group_NIMBO, element).trimmed();
    // An empty value and the literal "-1" both count as unset and give the null UUID's text
    // instead.
    if (value.isEmpty() || value == QLatin1String("-1"))
        return QUuid().toString(QUuid::WithoutBraces);
    return value;
}
} // namespace

// The settings store must be handed over first, because the four getters below read from it.
ServerPath::ServerPath(TallyoSettings *settings, QObject *parent)
    : QObject(parent)
{
    clsGlobalSettingsXml::setTallyoSettings(settings);
    const QString host = clsGlobalSettingsXml::getNimboWsHost();
    const bool secure = clsGlobalSettingsXml::getIsNimboServerSecure();
    const QString searchHost = clsGlobalSettingsXml::getNimboSearchServerHost();
    const bool searchSecure = clsGlobalSettingsXml::getIsNimboSearchServerSecure();
    // The settings are read before the lock is taken, so the lock covers only the four assignments
    // and readers see either all old values or all new ones.
    QMutexLocker lock(&selectionMutex());
    selection().customHostname = host;
    selection().useSecure = secure;
    selection().customHostnameOnSearch = searchHost;
    selection().useSecureOnSearch = searchSecure;
}

// Sets host and flag together under one lock, so no reader sees the new host with the old scheme.
void ServerPath::SetCustomHostname(QString host, bool secure)
{
    QMutexLocker lock(&selectionMutex());
    selection().customHostname = host;
    selection().useSecure = secure;
}

void ServerPath::SetLocal(bool secure) { SetCustomHostname(LOCAL_HOST, secure); }
void ServerPath::SetDev(bool secure) { SetCustomHostname(DEV_HOST, secure); }
void ServerPath::SetQA(bool secure) { SetCustomHostname(QA_HOST, secure); }
void ServerPath::SetCharter(bool secure) { SetCustomHostname(CHARTER_HOST, secure); }
void ServerPath::SetBeta(bool secure) { SetCustomHostname(BETA_HOST, secure); }
void ServerPath::SetProduction(bool secure) { SetCustomHostname(PROD_HOST, secure); }

// Clears only the host; the secure flag keeps its value but is unused until a custom host is set
// again.
void ServerPath::ResetToDefaultHost()
{
    QMutexLocker lock(&selectionMutex());
    selection().customHostname.clear();
}

bool ServerPath::IsSecuredUsed()
{
    return snapshot().useSecure;
}

void ServerPath::SetCustomHostnameOnSearch(QString host, bool secure)
{
    QMutexLocker lock(&selectionMutex());
    selection().customHostnameOnSearch = host;
    selection().useSecureOnSearch = secure;
}

void ServerPath::SetLocalOnSearch(bool secure) { SetCustomHostnameOnSearch(LOCAL_HOST_ON_SEARCH, secure); }
void ServerPath::SetDevOnSearch(bool secure) { SetCustomHostnameOnSearch(DEV_HOST_ON_SEARCH, secure); }
void ServerPath::SetQAOnSearch(bool secure) { SetCustomHostnameOnSearch(QA_HOST_ON_SEARCH, secure); }
void ServerPath::SetCharterOnSearch(bool secure) { SetCustomHostnameOnSearch(CHARTER_HOST_ON_SEARCH, secure); }
void ServerPath::SetBetaOnSearch(bool secure) { SetCustomHostnameOnSearch(BETA_HOST_ON_SEARCH, secure); }
void ServerPath::SetProductionOnSearch(bool secure) { SetCustomHostnameOnSearch(PROD_HOST_ON_SEARCH, secure); }

void ServerPath::ResetToDefaultHostOnSearch()
{
    QMutexLocker lock(&selectionMutex());
    selection().customHostnameOnSearch.clear();
}

bool ServerPath::IsSecuredUsedOnSearch()
{
    return snapshot().useSecureOnSearch;
}

// No bounds are checked; negative values are stored as well.
void ServerPath::SetRequestDelay(int delay)
{
    QMutexLocker lock(&selectionMutex());
    selection().requestDelay = delay;
}

int ServerPath::GetRequestDelay()
{
    return snapshot().requestDelay;
}

QString ServerPath::apiBase(const QString &defaultScheme, const QString &secureScheme,
                            const QString &insecureScheme, const QString &suffix)
{
    const Selection state = snapshot();
    if (state.customHostname.isEmpty())
        return defaultScheme + DEFAULT_HOSTNAME + suffix;
    return (state.useSecure ? secureScheme : insecureScheme) + state.customHostname + suffix;
}

// Follows the same rule as apiBase but uses the search record's own host and flag, so the API and
// search hosts can point at different environments.
QString ServerPath::searchBase(const QString &suffix)
{
    const Selection state = snapshot();
    if (state.customHostnameOnSearch.isEmpty())
        return HTTP_PREFIX_ON_SEARCH + DEFAULT_HOSTNAME_ON_SEARCH + suffix;
    return (state.useSecureOnSearch ? HTTPS : HTTP) + state.customHostnameOnSearch + suffix;
}

// Every versioned HTTP getter differs only in its suffix; a new version needs a SERVER_PATH_SUFFIX
// constant and a one-line getter like these.
QString ServerPath::GET_HTTP_BASE() { return apiBase(HTTP_PREFIX, HTTPS, HTTP, SERVER_PATH_SUFFIX); }
QString ServerPath::GET_HTTP_BASE_V2() { return apiBase(HTTP_PREFIX, HTTPS, HTTP, SERVER_PATH_SUFFIX_V2); }
QString ServerPath::GET_HTTP_BASE_V3() { return apiBase(HTTP_PREFIX, HTTPS, HTTP, SERVER_PATH_SUFFIX_V3); }
QString ServerPath::GET_HTTP_BASE_V4() { return apiBase(HTTP_PREFIX, HTTPS, HTTP, SERVER_PATH_SUFFIX_V4); }
QString ServerPath::GET_HTTP_BASE_V6() { return apiBase(HTTP_PREFIX, HTTPS, HTTP, SERVER_PATH_SUFFIX_V6); }
QString ServerPath::GET_HTTP_BASE_V7() { return apiBase(HTTP_PREFIX, HTTPS, HTTP, SERVER_PATH_SUFFIX_V7); }
QString ServerPath::GET_HTTP_BASE_V10() { return apiBase(HTTP_PREFIX, HTTPS, HTTP, SERVER_PATH_SUFFIX_V10); }
QString ServerPath::GET_HTTP_BASE_ON_SEARCH() { return searchBase(SERVER_PATH_SUFFIX); }
// The WebSocket bases use wss or ws by the same secure flag that the HTTP bases use.
QString ServerPath::GET_WS_BASE() { return apiBase(WS_PREFIX, WSS, WS, SERVER_PATH_SUFFIX); }
QString ServerPath::GET_WS_BASE_V2() { return apiBase(WS_PREFIX, WSS, WS, SERVER_PATH_SUFFIX_V2); }
QString ServerPath::GET_WS_BASE_V3() { return apiBase(WS_PREFIX, WSS, WS, SERVER_PATH_SUFFIX_V3); }
// These ignore the current selection and always name the default host.
QString ServerPath::DefaultHttpPath() { return HTTP_PREFIX + DEFAULT_HOSTNAME + SERVER_PATH_SUFFIX; }
QString ServerPath::DefaultHttpPathV2() { return HTTP_PREFIX + DEFAULT_HOSTNAME + SERVER_PATH_SUFFIX_V2; }
QString ServerPath::DefaultHttpPathV3() { return HTTP_PREFIX + DEFAULT_HOSTNAME + SERVER_PATH_SUFFIX_V3; }

QString ServerPath::DefaultHttpPathOnSearch()
{
    return HTTP_PREFIX_ON_SEARCH + DEFAULT_HOSTNAME_ON_SEARCH + SERVER_PATH_SUFFIX;
}

QString ServerPath::DefaultHttpPathV2OnSearch()
{
    return HTTP_PREFIX_ON_SEARCH + DEFAULT_HOSTNAME_ON_SEARCH + SERVER_PATH_SUFFIX_V2;
}

QString ServerPath::DefaultHttpPathV3OnSearch()
{
    return HTTP_PREFIX_ON_SEARCH + DEFAULT_HOSTNAME_ON_SEARCH + SERVER_PATH_SUFFIX_V3;
}

// Returns the bare host, without scheme or path suffix.
QString ServerPath::GET_SERVER_BASE()
{
    const Selection state = snapshot();
    return state.customHostname.isEmpty() ? DEFAULT_HOSTNAME : state.customHostname;
}

QString ServerPath::GET_SERVER_BASE_ON_SEARCH()
{
    const Selection state = snapshot();
    return state.customHostnameOnSearch.isEmpty() ? DEFAULT_HOSTNAME_ON_SEARCH : state.customHostnameOnSearch;
}

// Unlike the API and search bases, this reads the settings file on each call instead of the shared
// record, and it appends no version suffix.
QString ServerPath::GET_HTTP_BASE_ON_INSTRUCTOR_REGISTRATION()
{
    QString host = clsGlobalSettingsXml::getInstructorRegistrationServerHost();
    if (host.isEmpty())
        host = defaultInstructorRegistrationServerHost;
    // The record carries the instructor's name and e-mail address and the
    // service's code: it goes over verified https whatever the file's
    // instructorRegistrationSecure says.
    return HTTPS + host;
}

// Only an exact match with LOCAL_HOST picks the local auxiliary host; a different port or the
// search host's value does not.
QString ServerPath::GET_AUX_BASE()
{
    const QString host = snapshot().customHostname;
    if (host.isEmpty())
        return kAuxTestHost;
    if (host == LOCAL_HOST)
        return kAuxLocalHost;
    // Every other environment, known or not, shares the one test host.
    return kAuxTestHost;
}

QString ServerPath::GET_AUX_APIKEY()
{
    return auxKey(QStringLiteral("auxApiKey"));
}

QString ServerPath::GET_AUX_SECKEY()
{
    return auxKey(QStringLiteral("auxSecKey"));
}
