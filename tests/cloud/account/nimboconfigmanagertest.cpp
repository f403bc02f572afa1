/*
 * Exercises the account store that turns a sign-in reply plus a password into an XML config file
 * and an in-memory encoded email and password pair. getConvertInfoToMAP yields a map only for
 * replies carrying "userid", storeUserInfo writes that map to the file and updates the memory
 * copy, and the getters read single nodes from the file or the pair from memory. Each test runs in
 * a temporary working folder holding a Resources directory for the file.
 */
#include "cloud/account/nimboconfigmanager.h"
#include "platform/base64.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <atomic>
#include <thread>

namespace {

// Relative path resolved inside the temporary working folder, as the tests read it back through
// m_folder.filePath.
const QString kFile = QStringLiteral("Resources/nimbo_config.xml");

class NimboConfigManagerTest : public ::testing::Test
{
protected:
    // The store writes into Resources, so the folder must exist first.
    NimboConfigManagerTest() { QDir(m_folder.path()).mkpath(QStringLiteral("Resources")); }

    static QString reply(const QJsonObject &object)
    {
        // Serialises compactly, as a service reply would arrive.
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    TempWorkingFolder m_folder;
    NimboConfigManager m_account;
};

} // namespace

TEST_F(NimboConfigManagerTest, StoresEveryMemberInKeyOrderWithThePasswordEncoded)
{
    // The expected file lists elements sorted by key, turns the boolean true into an empty
    // element, and stores the password as base64 of its UTF-8 bytes, where "é" takes two bytes.
    const QString text = reply({{"userid", "u-1"}, {"email", "ada@example.edu"}, {"firstName", "Ada"}, {"active", true}});
    ASSERT_TRUE(m_account.storeUserInfo(m_account.getConvertInfoToMAP(text, QStringLiteral("Sécret 1"))));

    const QByteArray password = QStringLiteral("Sécret 1").toUtf8();
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n <active></active>\n"
                                " <email>ada@example.edu</email>\n <firstName>Ada</firstName>\n <pwd>"
                                + password.toBase64() + "</pwd>\n <userid>u-1</userid>\n</Config>\n";
    EXPECT_EQ(m_folder.readFile(kFile), expected);
    // The file must be readable and writable by its owner only.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(m_folder.filePath(kFile)).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Both values come back base64-encoded from the memory copy.
    std::string email, encodedPassword;
    m_account.getEncodedUserInfo(email, encodedPassword);
    EXPECT_EQ(QByteArray::fromStdString(email), QByteArray("ada@example.edu").toBase64());
    EXPECT_EQ(QByteArray::fromStdString(encodedPassword), password.toBase64());
}

TEST_F(NimboConfigManagerTest, ReadsSingleValuesBackAndMinusOneWithoutAFile)
{
    // The email is stored with surrounding spaces and read back trimmed.
    m_account.storeUserInfo(m_account.getConvertInfoToMAP(
        reply({{"userid", "u-1"}, {"email", "  ada@example.edu  "}}), QStringLiteral("pw 2")));
    // Passing true decodes the base64 "pwd" node back to plain text.
    EXPECT_EQ(m_account.getNodeValue("pwd", true), "pw 2");
    EXPECT_EQ(m_account.getNodeValue("email", false), "ada@example.edu");
    // A missing node reads as empty while the file exists and as "-1" once it is gone.
    EXPECT_EQ(m_account.getNodeValue("middleName", false), "");
    EXPECT_TRUE(m_account.isSettFile());
    ASSERT_TRUE(QFile::remove(m_folder.filePath(kFile)));
    EXPECT_EQ(m_account.getNodeValue("pwd", true), "-1");
    EXPECT_EQ(m_account.getNodeValue("middleName", false), "-1");
    EXPECT_FALSE(m_account.isConfigFileExists());
    EXPECT_FALSE(m_account.isSettFile());
}

TEST_F(NimboConfigManagerTest, RepliesThatAreNoAccountChangeNothing)
{
    m_account.storeUserInfo(m_account.getConvertInfoToMAP(reply({{"userid", "u-1"}, {"email", "a@b.cd"}}),
                                                          QStringLiteral("pw")));
    const QByteArray before = m_folder.readFile(kFile);
    // A wrong-case "userId", text that is not JSON, an empty object and an error object each give
    // an empty map; storing that map reports success but leaves the file and the memory copy as
    // they were.
    for (const QString &text : {reply({{"userId", "u-2"}, {"email", "x@y.zz"}}), QStringLiteral("not json"),
                                QStringLiteral("{}"), reply({{"error", QJsonObject{{"code", 4}, {"desc", "no"}}}})}) {
        const auto map = m_account.getConvertInfoToMAP(text, QStringLiteral("other"));
        EXPECT_TRUE(map.isEmpty()) << text.toStdString();
        EXPECT_TRUE(m_account.storeUserInfo(map));
    }
    EXPECT_EQ(m_folder.readFile(kFile), before);
    std::string email, password;
    m_account.getUserInfo(email, password);
    EXPECT_EQ(email, "a@b.cd");
    EXPECT_EQ(password, "pw");
}

// A new instance has nothing in memory even though a file exists, and its getters empty the
// arguments they were given.
TEST_F(NimboConfigManagerTest, AFreshInstanceHandsOutNothingUntilItStores)
{
    m_account.storeUserInfo(m_account.getConvertInfoToMAP(
        reply({{"userid", "u"}, {"firstName", "Ada"}, {"middleName", "K"}, {"lastName", "L"}}), QStringLiteral("p")));
    NimboConfigManager fresh;
    std::string email = "x", password = "y";
    fresh.getEncodedUserInfo(email, password);
    EXPECT_EQ(email, "");
    EXPECT_EQ(password, "");
    QString first, middle, last;
    fresh.getClickerNimboInfoInstr(first, middle, last);
    EXPECT_TRUE(first.isEmpty() && middle.isEmpty() && last.isEmpty());
    m_account.getClickerNimboInfoInstr(first, middle, last);
    EXPECT_EQ(QStringList({first, middle, last}), QStringList({"Ada", "K", "L"}));
}

// Quotes, angle brackets and ampersands survive the round trip; a key with a space or starting
// with a digit is no valid XML element name and is left out.
TEST_F(NimboConfigManagerTest, ServiceTextIsEscapedAndKeysThatAreNoXmlNamesAreLeftOut)
{
    m_account.storeUserInfo(m_account.getConvertInfoToMAP(
        reply({{"userid", "u"}, {"lastName", "O'Brien <&> \"x\""}, {"bad key", "v"}, {"1st", "v"}}),
        QStringLiteral("p")));
    EXPECT_EQ(m_account.getNodeValue("lastName", false), "O'Brien <&> \"x\"");
    const QByteArray bytes = m_folder.readFile(kFile);
    EXPECT_FALSE(bytes.contains("bad key"));
    EXPECT_FALSE(bytes.contains("<1st>"));
}

// CI runs as root, so the write fails through a folder in the file's place.
TEST_F(NimboConfigManagerTest, AFailedWriteIsReportedAndTheMemoryCopyStillFollows)
{
    // A directory at the file's path makes the write fail even with root rights.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(kFile));
    EXPECT_FALSE(m_account.storeUserInfo(m_account.getConvertInfoToMAP(reply({{"userid", "u"}, {"email", "a@b.cd"}}),
                                                                       QStringLiteral("pw"))));
    EXPECT_FALSE(m_account.lastWriteError().isEmpty());
    std::string email, password;
    // The memory copy takes the new email although the write failed, and the directory is left in
    // place.
    m_account.getEncodedUserInfo(email, password);
    EXPECT_EQ(QByteArray::fromStdString(email), QByteArray("a@b.cd").toBase64());
    EXPECT_TRUE(QFileInfo(m_folder.filePath(kFile)).isDir());
}

TEST_F(NimboConfigManagerTest, WorkerThreadsReadWholeCredentialsWhileTheMainThreadStores)
{
    // Two credentials of different lengths, so a pair mixed from both stores fails to match either
    // and is counted as torn.
    const auto first = m_account.getConvertInfoToMAP(reply({{"userid", "u"}, {"email", "aaaa@b.cd"}}),
                                                     QStringLiteral("pw-one"));
    const auto second = m_account.getConvertInfoToMAP(reply({{"userid", "u"}, {"email", "bb@c.de"}}),
                                                      QStringLiteral("pw-two-longer"));
    m_account.storeUserInfo(first);
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!stop) {
            std::string email, password;
            m_account.getEncodedUserInfo(email, password);
            const bool one = base64_decode(email) == "aaaa@b.cd" && base64_decode(password) == "pw-one";
            const bool two = base64_decode(email) == "bb@c.de" && base64_decode(password) == "pw-two-longer";
            if (!one && !two)
                ++torn;
        }
    });
    // Fifty stores alternate between the two, starting with the second since 0 is even.
    for (int i = 0; i < 50; ++i)
        m_account.storeUserInfo(i % 2 ? first : second);
    stop = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}

TEST_F(NimboConfigManagerTest, TheOlderCredentialStoreOnlyChangesTheEncodedPair)
{
    // The string overload only sets the encoded pair in memory: no file is written, and getWsHost
    // reports false and empties its argument.
    m_account.storeUserInfo(std::string("old@b.cd"), std::string("pw"));
    std::string email, password;
    m_account.getEncodedUserInfo(email, password);
    EXPECT_EQ(base64_decode(email), "old@b.cd");
    EXPECT_EQ(base64_decode(password), "pw");
    EXPECT_FALSE(m_account.isConfigFileExists());
    std::string host = "x";
    EXPECT_FALSE(m_account.getWsHost(host));
    EXPECT_TRUE(host.empty());
}
