/*
 * Verifies how ServerPath turns the NIMBO section of Resources/global_config.xml into base URLs.
 * Each test writes the file into a temporary working folder, then constructs a ServerPath to read
 * it. The host choice is static state, so TearDown puts both the API and the search selection back
 * to their defaults. The tests cover the built-in defaults, the fallback for empty or -1 hosts,
 * the secure flag and the dev and local switches. They also check which values are reread from the
 * file on every call and which only at construction.
 */
#include "cloud/client/serverpath.h"
#include "settings/clsglobalsettingsxml.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QUuid>

namespace {
// Builds the settings XML with one secure flag and one host per server. extra is inserted as raw
// lines just before the NIMBO section closes, so a test can add keys such as auxApiKey.
QByteArray config(const QByteArray &wsHost, const QByteArray &wsSecure, const QByteArray &searchHost,
                  const QByteArray &searchSecure, const QByteArray &registrationHost,
                  const QByteArray &registrationSecure, const QByteArray &extra = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n <NIMBO>\n"
           "  <wsSecure>" + wsSecure + "</wsSecure>\n  <wsHost>" + wsHost + "</wsHost>\n"
           "  <searchSecure>" + searchSecure + "</searchSecure>\n  <searchHost>" + searchHost + "</searchHost>\n"
           "  <instructorRegistrationSecure>" + registrationSecure + "</instructorRegistrationSecure>\n"
           "  <instructorRegistrationHost>" + registrationHost + "</instructorRegistrationHost>\n" + extra +
           " </NIMBO>\n</Settings>\n";
}
} // namespace

class ServerPathTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ServerPath::ResetToDefaultHost();
        ServerPath::ResetToDefaultHostOnSearch();
    }

    void load(const QByteArray &xml)
    {
        m_folder.writeFile(QStringLiteral("Resources/global_config.xml"), xml);
        // Constructing a ServerPath is what reads the file just written; the object itself is
        // discarded at once.
        ServerPath path(nullptr);
    }

    TempWorkingFolder m_folder;
};

TEST_F(ServerPathTest, BuiltInHostsAreTheSettingsDefaults)
{
    // The built-in constants must equal the settings defaults, so the defaults row below yields
    // the same URLs as the fallback rows.
    EXPECT_EQ(ServerPath::PROD_HOST, clsGlobalSettingsXml::DefaultNIMBOWebserverEndpointValue);
    EXPECT_EQ(ServerPath::DEFAULT_HOSTNAME, clsGlobalSettingsXml::DefaultNIMBOWebserverEndpointValue);
    EXPECT_EQ(ServerPath::PROD_HOST_ON_SEARCH, clsGlobalSettingsXml::DefaultNIMBOSearchServerEndpointValue);
    EXPECT_EQ(ServerPath::DEFAULT_HOSTNAME_ON_SEARCH, clsGlobalSettingsXml::DefaultNIMBOSearchServerEndpointValue);
    EXPECT_EQ(ServerPath::defaultInstructorRegistrationServerHost,
              clsGlobalSettingsXml::DefaultInstructorRegistrationServerEndpointValue);
    EXPECT_EQ(ServerPath::CHARTER_HOST_ON_SEARCH, ServerPath::CHARTER_HOST);
    EXPECT_EQ(ServerPath::LOCAL_HOST, QStringLiteral("localhost:8080"));
}

TEST_F(ServerPathTest, BaseUrlsFromTheGlobalSettingsFile)
{
    const QString prod = clsGlobalSettingsXml::DefaultNIMBOWebserverEndpointValue;
    const QString search = clsGlobalSettingsXml::DefaultNIMBOSearchServerEndpointValue;
    const QString registration = clsGlobalSettingsXml::DefaultInstructorRegistrationServerEndpointValue;
    struct Row
    {
        const char *name;
        QByteArray xml;
        QString base;
        QString v10;
        QString searchBase;
        QString wsBase;
        QString serverBase;
        QString registrationBase;
        bool secure;
    };
    // A host of -1, even padded with spaces as in the search entry, falls back to the built-in
    // hosts, and so does an empty host. Those hosts keep https and wss even when the file says
    // false; only IsSecuredUsed follows the flag. The flag is read without regard to case, so TRUE
    // counts. The registration base is always https with no version path.
    const QList<Row> rows{
        {"defaults", config(prod.toUtf8(), "true", search.toUtf8(), "true", registration.toUtf8(), "true"),
         "https://" + prod + "/palvex/v1", "https://" + prod + "/palvex/v10", "https://" + search + "/palvex/v1",
         "wss://" + prod + "/palvex/v1", prod, "https://" + registration, true},
        {"-1 host with secure false", config("-1", "false", " -1 ", "false", "-1", "false"),
         "https://" + prod + "/palvex/v1", "https://" + prod + "/palvex/v10", "https://" + search + "/palvex/v1",
         "wss://" + prod + "/palvex/v1", prod, "https://" + registration, false},
        {"empty hosts", config("", "true", "", "true", "", "true"), "https://" + prod + "/palvex/v1",
         "https://" + prod + "/palvex/v10", "https://" + search + "/palvex/v1", "wss://" + prod + "/palvex/v1", prod,
         "https://" + registration, true},
        {"local host, not secure",
         config("localhost:8080", "false", "localhost:8081", "false", "localhost:9000", "false"),
         "http://localhost:8080/palvex/v1", "http://localhost:8080/palvex/v10", "http://localhost:8081/palvex/v1",
         "ws://localhost:8080/palvex/v1", "localhost:8080", "https://localhost:9000", false},
        {"custom secure host", config("127.0.0.1:4443", "TRUE", "127.0.0.1:4444", "true", "127.0.0.1:4445", "true"),
         "https://127.0.0.1:4443/palvex/v1", "https://127.0.0.1:4443/palvex/v10",
         "https://127.0.0.1:4444/palvex/v1", "wss://127.0.0.1:4443/palvex/v1", "127.0.0.1:4443",
         "https://127.0.0.1:4445", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        load(row.xml);
        EXPECT_EQ(ServerPath::GET_HTTP_BASE(), row.base);
        EXPECT_EQ(ServerPath::GET_HTTP_BASE_V10(), row.v10);
        EXPECT_EQ(ServerPath::GET_HTTP_BASE_ON_SEARCH(), row.searchBase);
        EXPECT_EQ(ServerPath::GET_WS_BASE(), row.wsBase);
        EXPECT_EQ(ServerPath::GET_SERVER_BASE(), row.serverBase);
        EXPECT_EQ(ServerPath::GET_HTTP_BASE_ON_INSTRUCTOR_REGISTRATION(), row.registrationBase);
        EXPECT_EQ(ServerPath::IsSecuredUsed(), row.secure);
        const QString v1 = row.base;
        for (const auto &pair : QList<QPair<QString, QString>>{{ServerPath::GET_HTTP_BASE_V2(), "/palvex/v2"},
                                                               {ServerPath::GET_HTTP_BASE_V3(), "/palvex/v3"},
                                                               {ServerPath::GET_HTTP_BASE_V4(), "/palvex/v4"},
                                                               {ServerPath::GET_HTTP_BASE_V6(), "/palvex/v6"},
                                                               {ServerPath::GET_HTTP_BASE_V7(), "/palvex/v7"}})
            EXPECT_EQ(pair.first, v1.left(v1.size() - 10) + pair.second);
        EXPECT_FALSE(ServerPath::GET_HTTP_BASE().endsWith('/'));
    }
}

TEST_F(ServerPathTest, RegistrationBaseFollowsTheFileAtOnce)
{
    // The first load leaves the API host empty, so it falls back to the default. The later write
    // changes both hosts without constructing another ServerPath.
    load(config("", "true", "", "true", "first:1", "true"));
    EXPECT_EQ(ServerPath::GET_HTTP_BASE_ON_INSTRUCTOR_REGISTRATION(), QStringLiteral("https://first:1"));
    m_folder.writeFile(QStringLiteral("Resources/global_config.xml"),
                       config("changed:2", "true", "", "true", "second:2", "false"));
    // Always https, even where the file says the host is not secure.
    EXPECT_EQ(ServerPath::GET_HTTP_BASE_ON_INSTRUCTOR_REGISTRATION(), QStringLiteral("https://second:2"));
    // The API host changes only at the next start.
    EXPECT_EQ(ServerPath::GET_SERVER_BASE(), ServerPath::DEFAULT_HOSTNAME);
}

TEST_F(ServerPathTest, SelectionOperations)
{
    load(config("", "true", "", "true", "", "true"));
    // SetDev selects DEV_HOST and takes its argument as the secure flag, so false gives an http
    // base.
    ServerPath::SetDev(false);
    EXPECT_EQ(ServerPath::GET_HTTP_BASE(), "http://" + ServerPath::DEV_HOST + "/palvex/v1");
    ServerPath::ResetToDefaultHost();
    EXPECT_EQ(ServerPath::GET_HTTP_BASE(), "https://" + ServerPath::PROD_HOST + "/palvex/v1");
    // The base is https again, but the secure flag set by SetDev(false) stays false.
    EXPECT_FALSE(ServerPath::IsSecuredUsed());
    // The local search host uses port 8080, like LOCAL_HOST, and has its own secure flag.
    ServerPath::SetLocalOnSearch(false);
    EXPECT_EQ(ServerPath::GET_HTTP_BASE_ON_SEARCH(), QStringLiteral("http://localhost:8080/palvex/v1"));
    EXPECT_FALSE(ServerPath::IsSecuredUsedOnSearch());
    ServerPath::ResetToDefaultHostOnSearch();
    EXPECT_EQ(ServerPath::GET_SERVER_BASE_ON_SEARCH(), ServerPath::DEFAULT_HOSTNAME_ON_SEARCH);
    ServerPath::SetRequestDelay(25);
    EXPECT_EQ(ServerPath::GetRequestDelay(), 25);
    // TearDown resets only the host selections, so the delay is set back here or it would carry
    // into later tests.
    ServerPath::SetRequestDelay(0);
    EXPECT_EQ(ServerPath::DefaultHttpPathV3(), "https://" + ServerPath::PROD_HOST + "/palvex/v3");
    EXPECT_EQ(ServerPath::DefaultHttpPathV2OnSearch(), "https://" + ServerPath::PROD_HOST_ON_SEARCH + "/palvex/v2");
}

TEST_F(ServerPathTest, AuxiliaryKeysAreNotBuiltIn)
{
    load(config("", "true", "", "true", "", "true"));
    // With no aux keys in the file, both keys read back as the text of a null QUuid.
    const QString nullUuid = QUuid().toString(QUuid::WithoutBraces);
    EXPECT_EQ(ServerPath::GET_AUX_APIKEY(), nullUuid);
    EXPECT_EQ(ServerPath::GET_AUX_SECKEY(), nullUuid);
    // The aux base has no scheme, only a host and port 2100; SetLocal(true) swaps the host for
    // localhost.
    EXPECT_TRUE(ServerPath::GET_AUX_BASE().endsWith(QStringLiteral(":2100")));
    ServerPath::SetLocal(true);
    EXPECT_EQ(ServerPath::GET_AUX_BASE(), QStringLiteral("localhost:2100"));
    // An auxApiKey written after load is picked up on the next call without a new ServerPath. The
    // secret key stays null because the file has none.
    m_folder.writeFile(QStringLiteral("Resources/global_config.xml"),
                       config("", "true", "", "true", "", "true",
                              "  <auxApiKey>11111111-2222-4333-8444-555555555555</auxApiKey>\n"));
    EXPECT_EQ(ServerPath::GET_AUX_APIKEY(), QStringLiteral("11111111-2222-4333-8444-555555555555"));
    EXPECT_EQ(ServerPath::GET_AUX_SECKEY(), nullUuid);
}
