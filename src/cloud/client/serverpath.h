#pragma once

#include <QObject>
#include <QString>

class TallyoSettings;

// Where every cloud request goes: the hosts of the REST API, the
// institution-search and the instructor-registration servers, their
// schemes and the versioned base URLs. All state is class-wide; the one
// object made at start-up loads the configured API and search hosts from
// the global settings file. The registration base follows the file on every call.
class ServerPath final : public QObject
{
    Q_OBJECT
public:
    static const QString LOCAL_HOST;
    static const QString DEV_HOST;
    static const QString QA_HOST;
    static const QString CHARTER_HOST;
    static const QString BETA_HOST;
    static const QString PROD_HOST;
    static const QString LOCAL_HOST_ON_SEARCH;
    static const QString DEV_HOST_ON_SEARCH;
    static const QString QA_HOST_ON_SEARCH;
    static const QString CHARTER_HOST_ON_SEARCH;
    static const QString BETA_HOST_ON_SEARCH;
    static const QString PROD_HOST_ON_SEARCH;
    static const QString HTTP;
    static const QString HTTPS;
    static const QString WS;
    static const QString WSS;
    static const QString SERVER_PATH_SUFFIX;
    static const QString SERVER_PATH_SUFFIX_V2;
    static const QString SERVER_PATH_SUFFIX_V3;
    static const QString SERVER_PATH_SUFFIX_V4;
    static const QString SERVER_PATH_SUFFIX_V6;
    static const QString SERVER_PATH_SUFFIX_V7;
    static const QString SERVER_PATH_SUFFIX_V10;
    static const QString HTTP_PREFIX;
    static const QString WS_PREFIX;
    static const QString DEFAULT_HOSTNAME;
    static const QString HTTP_PREFIX_ON_SEARCH;
    static const QString DEFAULT_HOSTNAME_ON_SEARCH;
    static const QString defaultInstructorRegistrationServerHost;

    // Hands the settings store to the global settings file, then loads the
    // API and search hosts with their secure flags from it.
    explicit ServerPath(TallyoSettings *settings, QObject *parent = nullptr);

    static void SetCustomHostname(QString host, bool secure);
    static void SetLocal(bool secure);
    static void SetDev(bool secure);
    static void SetQA(bool secure);
    static void SetCharter(bool secure);
    static void SetBeta(bool secure);
    static void SetProduction(bool secure);
    static void ResetToDefaultHost();
    static bool IsSecuredUsed();
    static void SetCustomHostnameOnSearch(QString host, bool secure);
    static void SetLocalOnSearch(bool secure);
    static void SetDevOnSearch(bool secure);
    static void SetQAOnSearch(bool secure);
    static void SetCharterOnSearch(bool secure);
    static void SetBetaOnSearch(bool secure);
    static void SetProductionOnSearch(bool secure);
    static void ResetToDefaultHostOnSearch();
    static bool IsSecuredUsedOnSearch();
    static void SetRequestDelay(int delay);
    static int GetRequestDelay();

    static QString GET_HTTP_BASE();
    static QString GET_HTTP_BASE_V2();
    static QString GET_HTTP_BASE_V3();
    static QString GET_HTTP_BASE_V4();
    static QString GET_HTTP_BASE_V6();
    static QString GET_HTTP_BASE_V7();
    static QString GET_HTTP_BASE_V10();
    static QString GET_HTTP_BASE_ON_SEARCH();
    static QString GET_WS_BASE();
    static QString GET_WS_BASE_V2();
    static QString GET_WS_BASE_V3();
    static QString DefaultHttpPath();
    static QString DefaultHttpPathV2();
    static QString DefaultHttpPathV3();
    static QString DefaultHttpPathOnSearch();
    static QString DefaultHttpPathV2OnSearch();
    static QString DefaultHttpPathV3OnSearch();
    static QString GET_SERVER_BASE();
    static QString GET_SERVER_BASE_ON_SEARCH();
    static QString GET_HTTP_BASE_ON_INSTRUCTOR_REGISTRATION();

    // The auxiliary endpoint set, which nothing uses. Its keys are no longer
    // built in: they come from the "auxApiKey" and "auxSecKey" elements of
    // the NIMBO group, and are the null UUID text when those are not set.
    static QString GET_AUX_BASE();
    static QString GET_AUX_APIKEY();
    static QString GET_AUX_SECKEY();

private:
    static QString apiBase(const QString &scheme, const QString &secureScheme, const QString &insecureScheme,
                           const QString &suffix);
    static QString searchBase(const QString &suffix);
};
