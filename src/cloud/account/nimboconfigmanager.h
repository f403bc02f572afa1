#pragma once

#include <QMap>
#include <QString>

#include <mutex>
#include <string>

// The instructor's stored cloud account: the account file
// "Resources/nimbo_config.xml" (shared by every instance) and, in memory,
// the last sign-in reply stored through this instance. Every cloud call
// takes the encoded e-mail and password from the feature manager's
// instance, also from worker threads; those two are handed out under a lock.
class NimboConfigManager
{
public:
    static const QString NimboVotingConfigFileName;
    static const QString NIMBO_Conifg_LoginUser_Key_FirstName;
    static const QString NIMBO_Conifg_LoginUser_Key_MiddleName;
    static const QString NIMBO_Config_LoginUser_Key_LastName;
    static const QString NIMBO_Config_LoginUser_Key_Email;
    static const QString NIMBO_Config_LoginUser_Key_Password;
    static const QString NIMBO_Config_LoginUser_Key_UserID;

    NimboConfigManager();
    virtual ~NimboConfigManager();

    // Refreshes the names and the encoded e-mail and password from the account map.
    void getUserInfo();
    // The e-mail and password in clear, after a refresh.
    void getUserInfo(std::string &email, std::string &password);
    // Thread-safe copies of the encoded e-mail and password.
    void getEncodedUserInfo(std::string &email, std::string &password) const;
    void getClickerNimboInfoInstr(QString &first, QString &middle, QString &last) const;
    void getClickerNimboInfoInstr(QString &email, QString &password, QString &first, QString &middle,
                                  QString &last);

    // The map to store for a sign-in reply: every member (non-strings as
    // empty text) plus "pwd"; empty when the reply carries no "userid".
    // `email` (the one signed in with) is kept when the reply names none, so
    // the stored account can sign in again.
    QMap<QString, QString> getConvertInfoToMAP(QString reply, QString password, QString email = QString()) const;
    // Writes the account file from the map and makes it the memory copy; an
    // empty map changes nothing. Returns false when the file could not be
    // written (the memory copy is updated all the same).
    bool storeUserInfo(QMap<QString, QString> map);
    // Replaces the account file atomically, readable by the owner only.
    bool writeXmlToFile(std::string xml);
    // One value from the file; "-1" when there is no file.
    std::string getNodeValue(std::string key, bool decode) const;
    bool setNodeValue(std::string key, std::string value, bool encode);
    bool isSettFile() const;
    bool isConfigFileExists() const;
    // The older credential store: only the encoded members change.
    void storeUserInfo(const std::string &email, const std::string &password);
    bool getWsHost(std::string &host) const;

    // The last write's failure text; empty after a successful write.
    QString lastWriteError() const { return m_lastWriteError; }

    // The account file, "Resources/nimbo_config.xml" in the working folder.
    static QString filePath();

private:

    std::string m_firstName;
    std::string m_middleName;
    std::string m_lastName;
    std::string m_encodedEmail;
    std::string m_encodedPassword;
    QMap<QString, QString> m_accountMap;
    mutable std::mutex m_encodedMutex;
    QString m_lastWriteError;
};
