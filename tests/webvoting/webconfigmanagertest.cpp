/*
 * Tests WebConfigManager, which reads and writes Resources/Web_Voting_Config.xml holding the
 * service host details and the instructor account in base64. Each test works in a fresh temporary
 * folder with a Resources subfolder. configFile builds the exact bytes the manager writes, so
 * stored files are compared byte for byte. The tests cover a missing file, which XML shapes are
 * accepted, how an unreadable file clears an account read earlier, which endpoint a store keeps,
 * the connection details read from the file, masking of passwords in the log, and a write that
 * fails.
 */
#include "webvoting/webconfigmanager.h"

#include "support/logcapture.h"
#include "support/tempworkingfolder.h"
#include "webvotingserviceconstants.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The path is relative to the temporary folder that the fixture's helpers use.
const char *const FileName = "Resources/Web_Voting_Config.xml";

QByteArray configFile(const QByteArray &host, const QByteArray &user, const QByteArray &password)
{
    // Host, user and password are inserted as given, without escaping, so callers pass values that
    // are already encoded.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WebVotingRoot>\n\t<HostDetails wsHost=\"" + host
           + "\" wsNameSpace=\"https://www.halvorn.com/webvoting/\" AutoSave=\"True\" ShowRemoteOption=\"True\" "
             "AuthFlag=\"True\" AuthUsr=\"d2ViY2xpY2tlcg==\" AuthPwd=\"I2UwYjcxZmQ5YzJlOEA=\" SatUnivName=\"\" "
             "SatZipCode=\"\" SatLastIndex=\"\"></HostDetails>\n\t<InstDetails UserName=\""
           + user + "\" Pwd=\"" + password + "\" AutoSave=\"True\"></InstDetails>\n</WebVotingRoot>";
}

// The endpoint the manager writes when no other endpoint is kept from an earlier file.
const QByteArray DefaultHost = WebVotingServiceConstants::Endpoint;
// "ada@example.edu" and "pässword"
const QByteArray AdaEmail = "YWRhQGV4YW1wbGUuZWR1";
// Base64 of the password's UTF-8 bytes, the form stored in the file.
const QByteArray AdaPassword = QByteArray("p\xc3\xa4ssword").toBase64();

class WebConfigManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { QDir(folder.path()).mkpath(QStringLiteral("Resources")); }
    void writeConfig(const QByteArray &content) { folder.writeFile(FileName, content); }
    // The manager writes its critical messages to errorlog.txt in the working folder, and the
    // tests inspect that file.
    QByteArray errorLog() const { return folder.readFile(QStringLiteral("errorlog.txt")); }

    TempWorkingFolder folder;
};

} // namespace

TEST_F(WebConfigManagerTest, WithoutAFileThereIsNoAccount)
{
    WebConfigManager manager;
    EXPECT_FALSE(manager.isSettFile());
    std::string email = "kept";
    std::string password = "kept too";
    // Without a file, the encoded getter clears both outputs to empty strings.
    manager.getEncodedUserInfo(email, password);
    EXPECT_EQ(email, "");
    EXPECT_EQ(password, "");
    email = "kept";
    password = "kept too";
    // The clear getter leaves its outputs untouched when there is no account.
    manager.getUserInfo(email, password);
    EXPECT_EQ(email, "kept");
    EXPECT_EQ(password, "kept too");
    std::string host = "x";
    // No host is found, and the output is cleared.
    EXPECT_FALSE(manager.getWsHost(host));
    EXPECT_EQ(host, "");
    // The connection has an empty endpoint but still carries a default service account.
    const WebVotingConnection connection = manager.connection();
    EXPECT_EQ(connection.m_endpoint, "");
    EXPECT_EQ(connection.m_serviceUser, "webclicker");
    EXPECT_EQ(connection.m_servicePassword, "#e0b71fd9c2e8@");
}

TEST_F(WebConfigManagerTest, StoringWritesTheFileOwnerOnlyAndKeepsTheEncodedAccount)
{
    WebConfigManager manager;
    ASSERT_TRUE(manager.storeUserInfo("ada@example.edu", "p\xc3\xa4ssword"));
    EXPECT_EQ(folder.readFile(FileName), configFile(DefaultHost, AdaEmail, AdaPassword));
    // The file gets read and write permission for its owner (owner and user in Qt's terms) and
    // nothing for group or others.
    EXPECT_EQ(QFileInfo(folder.filePath(FileName)).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    std::string email;
    std::string password;
    manager.getEncodedUserInfo(email, password);
    EXPECT_EQ(email, AdaEmail.toStdString());
    EXPECT_EQ(password, AdaPassword.toStdString());

    // A fresh manager reads back what was stored; getUserInfo decodes it to the clear email and
    // password.
    WebConfigManager reader;
    EXPECT_TRUE(reader.isSettFile());
    reader.getEncodedUserInfo(email, password);
    EXPECT_EQ(email, AdaEmail.toStdString());
    reader.getUserInfo(email, password);
    EXPECT_EQ(email, "ada@example.edu");
    EXPECT_EQ(password, "p\xc3\xa4ssword");
}

TEST_F(WebConfigManagerTest, ReadingRules)
{
    const QByteArray valid = configFile(DefaultHost, AdaEmail, AdaPassword);
    const struct {
        const char *name;
        QByteArray content;
        bool readable;
    } cases[] = {
        {"as written", valid, true},
        {"elements swapped",
         "<WebVotingRoot><InstDetails UserName=\"" + AdaEmail + "\" Pwd=\"" + AdaPassword
             + "\" AutoSave=\"\"/><HostDetails wsHost=\"\" wsNameSpace=\"\" AutoSave=\"\" ShowRemoteOption=\"\" "
               "AuthFlag=\"\" AuthUsr=\"\" AuthPwd=\"\" SatUnivName=\"\" SatZipCode=\"\" SatLastIndex=\"\"/>"
               "</WebVotingRoot>",
         true},
        {"default namespace", QByteArray(valid).replace("<WebVotingRoot>", "<WebVotingRoot xmlns=\"urn:vu\">"), true},
        {"prefixed elements",
         QByteArray(valid)
             .replace("<WebVotingRoot>", "<v:WebVotingRoot xmlns:v=\"urn:vu\">")
             .replace("</WebVotingRoot>", "</v:WebVotingRoot>")
             .replace("<HostDetails", "<v:HostDetails")
             .replace("</HostDetails>", "</v:HostDetails>")
             .replace("<InstDetails", "<v:InstDetails")
             .replace("</InstDetails>", "</v:InstDetails>"),
         true},
        {"attribute missing", QByteArray(valid).replace(" SatLastIndex=\"\"", ""), false},
        {"password missing", QByteArray(valid).replace(" Pwd=\"" + AdaPassword + "\"", ""), false},
        {"empty file", QByteArray(), false},
        {"third element", QByteArray(valid).replace("</WebVotingRoot>", "<Extra/></WebVotingRoot>"), false},
        {"second HostDetails",
         QByteArray(valid).replace("\t<InstDetails", "\t<HostDetails wsHost=\"\" wsNameSpace=\"\" AutoSave=\"\" "
                                                     "ShowRemoteOption=\"\" AuthFlag=\"\" AuthUsr=\"\" AuthPwd=\"\" "
                                                     "SatUnivName=\"\" SatZipCode=\"\" SatLastIndex=\"\"/>\t<InstDetails"),
         false},
        {"InstDetails missing", QByteArray(valid).replace("<InstDetails", "<!--").replace("</InstDetails>", "-->"),
         false},
        {"element inside HostDetails", QByteArray(valid).replace("></HostDetails>", "><x/></HostDetails>"), false},
        {"other root", QByteArray(valid).replace("WebVotingRoot", "Root"), false},
        {"malformed", valid.left(valid.size() / 2), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The old log is removed so each case checks only its own messages.
        QFile::remove(folder.filePath(QStringLiteral("errorlog.txt")));
        writeConfig(c.content);
        WebConfigManager manager;   // reads the file: never ends the process
        std::string email;
        std::string password;
        manager.getEncodedUserInfo(email, password);
        EXPECT_EQ(email, c.readable ? AdaEmail.toStdString() : std::string());
        EXPECT_EQ(password, c.readable ? AdaPassword.toStdString() : std::string());
        std::string host;
        EXPECT_EQ(manager.getWsHost(host), c.readable);
        // isSettFile depends only on whether the file exists, not on whether it can be read.
        EXPECT_TRUE(manager.isSettFile());
        if (c.readable) {
            EXPECT_TRUE(errorLog().isEmpty());
        } else {
            EXPECT_TRUE(errorLog().startsWith(
                "Critical: WebConfigManager::getUserInfo(): Error reading Resources/Web_Voting_Config.xml file"))
                << errorLog().constData();
        }
    }
}

TEST_F(WebConfigManagerTest, AnUnreadableFileDropsAnAccountReadEarlier)
{
    writeConfig(configFile(DefaultHost, AdaEmail, AdaPassword));
    WebConfigManager manager;
    std::string email;
    std::string password;
    manager.getEncodedUserInfo(email, password);
    ASSERT_EQ(email, AdaEmail.toStdString());
    // A bare root element is unreadable. Re-reading it empties the account held from the earlier
    // read rather than keeping it.
    writeConfig("<WebVotingRoot/>");
    manager.getUserInfo();
    manager.getEncodedUserInfo(email, password);
    EXPECT_EQ(email, "");
    EXPECT_EQ(password, "");
}

TEST_F(WebConfigManagerTest, StoringKeepsAnotherEndpointOnly)
{
    const struct {
        const char *name;
        // A null array means no file. An empty string never occurs in this table, so isNull is the
        // test used.
        QByteArray before;   // empty: no file
        QByteArray written;
    } cases[] = {
        {"no file", QByteArray(), DefaultHost},
        {"unreadable file", "<WebVotingRoot>", DefaultHost},
        {"default endpoint", configFile(DefaultHost, "", ""), DefaultHost},
        {"another endpoint", configFile("https://vu.example.edu/webservice/webvoting.asmx", "", ""),
         "https://vu.example.edu/webservice/webvoting.asmx"},
        {"empty endpoint", configFile("", "", ""), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.filePath(FileName));
        if (!c.before.isNull())
            writeConfig(c.before);
        WebConfigManager manager;
        ASSERT_TRUE(manager.storeUserInfo("ada@example.edu", "p\xc3\xa4ssword"));
        EXPECT_EQ(folder.readFile(FileName), configFile(c.written, AdaEmail, AdaPassword));
    }
}

TEST_F(WebConfigManagerTest, StoringResetsEveryOtherAttribute)
{
    // Every attribute except wsHost differs from what the manager writes, and after storing all of
    // them are back to their default values.
    writeConfig(
        "<WebVotingRoot><HostDetails wsHost=\"" + DefaultHost
        + "\" wsNameSpace=\"urn:other\" AutoSave=\"False\" ShowRemoteOption=\"No\" AuthFlag=\"x\" AuthUsr=\"dXNlcg==\" "
          "AuthPwd=\"cHc=\" SatUnivName=\"U\" SatZipCode=\"1\" SatLastIndex=\"2\"/><InstDetails UserName=\"\" Pwd=\"\" "
          "AutoSave=\"False\"/></WebVotingRoot>");
    WebConfigManager manager;
    ASSERT_TRUE(manager.storeUserInfo("ada@example.edu", "p\xc3\xa4ssword"));
    EXPECT_EQ(folder.readFile(FileName), configFile(DefaultHost, AdaEmail, AdaPassword));
}

TEST_F(WebConfigManagerTest, TheFileNamesEndpointAndServiceAccount)
{
    // The service account in the file is replaced with other base64 values to show that user and
    // password are read from the file, not from defaults.
    writeConfig(QByteArray(configFile("https://vu.example.edu/ws.asmx", AdaEmail, AdaPassword))
                    .replace("AuthUsr=\"d2ViY2xpY2tlcg==\"", "AuthUsr=\"" + QByteArray("svc").toBase64() + "\"")
                    .replace("AuthPwd=\"I2UwYjcxZmQ5YzJlOEA=\"", "AuthPwd=\"" + QByteArray("s#1").toBase64() + "\""));
    WebConfigManager manager;
    const WebVotingConnection connection = manager.connection();
    EXPECT_EQ(connection.m_endpoint, "https://vu.example.edu/ws.asmx");
    EXPECT_EQ(connection.m_serviceUser, "svc");
    EXPECT_EQ(connection.m_servicePassword, "s#1");
    // The timeout does not come from the file; it is 2 whatever the file holds.
    EXPECT_EQ(connection.m_timeout, 2);
}

TEST_F(WebConfigManagerTest, NoFormOfThePasswordIsLogged)
{
    LogCapture log;
    {
        WebConfigManager manager;
        ASSERT_TRUE(manager.storeUserInfo("ada@example.edu", "p\xc3\xa4ssword"));
        std::string email;
        std::string password;
        manager.getUserInfo(email, password);
        manager.getUserInfo();
    }
    const QString all = log.messages().join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QString::fromUtf8("p\xc3\xa4ssword")));
    EXPECT_FALSE(all.contains(QString::fromLatin1(AdaPassword)));
    EXPECT_FALSE(all.contains(QLatin1String("#e0b71fd9c2e8@")));
    EXPECT_FALSE(all.contains(QLatin1String("I2UwYjcxZmQ5YzJlOEA=")));
    // Each of the four password labels is logged, but only with eight asterisks after it, while
    // the email is logged in clear.
    for (const char *label : {"Password clear:", "Password encoded:", "(R)Password encoded:", "(R)Password clear:"})
        EXPECT_TRUE(log.contains(QStringLiteral("%1 ********").arg(QLatin1String(label)))) << label;
    EXPECT_TRUE(log.contains(QStringLiteral("(R)Email clear: \"ada@example.edu\"")));
}

TEST_F(WebConfigManagerTest, AFailedWriteKeepsTheEarlierFileAndGoesOn)
{
    // A directory at the file's path makes creating the file fail.
    QDir(folder.path()).mkpath(FileName);   // a folder where the file should be
    WebConfigManager manager;
    EXPECT_FALSE(manager.storeUserInfo("ada@example.edu", "pw"));
    EXPECT_TRUE(QFileInfo(folder.filePath(FileName)).isDir());
    EXPECT_TRUE(errorLog().startsWith(
        "Critical: WebConfigManager::storeUserInfo(): Cannot create Web_Voting_Config.xml file"))
        << errorLog().constData();
    std::string email;
    std::string password;
    // After the failed write the manager still holds the new account in memory, encoded.
    manager.getEncodedUserInfo(email, password);
    EXPECT_EQ(email, "YWRhQGV4YW1wbGUuZWR1");
}
