#pragma once

#include "webvoting/webvotingconnection.h"

#include <QString>

#include <memory>
#include <mutex>
#include <string>

struct soap;
namespace WebVotingConfig {
class WebVotingRoot;
}

// Reader and writer of the web-voting configuration file
// "Resources/Web_Voting_Config.xml" in the working folder: the instructor's
// account (Base64, as the service receives it), the service's endpoint and
// the service account. The file holds credentials, so it is written with
// mode 0600 and no form of a password reaches the log.
class WebConfigManager
{
public:
    static const char *const FileName;

    WebConfigManager();
    virtual ~WebConfigManager();
    WebConfigManager(const WebConfigManager &) = delete;
    WebConfigManager &operator=(const WebConfigManager &) = delete;

    // Reads the file and keeps UserName and Pwd, still encoded. A missing
    // file changes nothing; an unreadable one is reported and holds no account.
    void getUserInfo();
    // Whether the file can be opened for reading; its content is not examined.
    // The file is opened only when its status (inode, size, times) changed
    // since the last answer, so asking often costs no file access.
    bool isSettFile() const;
    // As getUserInfo(), and on success also the decoded e-mail and password.
    void getUserInfo(std::string &email, std::string &password);
    // The encoded e-mail and password as last read or written; no file access.
    // Safe from any thread.
    void getEncodedUserInfo(std::string &email, std::string &password) const;
    // The file's wsHost; false when the file is missing or unreadable.
    bool getWsHost(std::string &host);
    // Writes a new file with the account (plain UTF-8 here, Base64 in the
    // file); wsHost is kept when the earlier file named another endpoint.
    // False when the file could not be written; the earlier file then stays.
    bool storeUserInfo(const std::string &email, const std::string &password);

    // Endpoint (the file's wsHost, or empty for the built-in one) and service
    // account (the file's AuthUsr/AuthPwd, or the built-in default) of the
    // back end. Reads the file.
    WebVotingConnection connection();

    static std::string defaultEndpoint();
    static QString filePath();

private:
    enum class ReadResult { NoFile, Unreadable, Read };
    ReadResult readFile(WebVotingConfig::WebVotingRoot &root, std::string &error);
    bool readAccount(const char *caller, std::string *email, std::string *password);
    void reportUnreadable(const char *caller, const std::string &error);

    std::unique_ptr<soap> m_context;
    mutable std::mutex m_fileMutex;
    mutable std::mutex m_valuesMutex;
    mutable std::mutex m_statusMutex;
    mutable std::string m_lastStatus;
    mutable bool m_lastOpenable = false;
    std::string m_encodedEmail;
    std::string m_encodedPassword;
    const std::string m_serviceUser;
    const std::string m_servicePassword;
};
