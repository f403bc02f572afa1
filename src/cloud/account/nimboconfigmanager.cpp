/*
 * Keeps the instructor's cloud account in two places: an XML file of flat elements under <Config>,
 * one per key, and an in-memory map with derived name and credential strings. A sign-in reply goes
 * through getConvertInfoToMAP() to a key/value map. storeUserInfo() then writes that map
 * atomically as the whole file and makes it the memory copy, and getUserInfo() refreshes the names
 * and the Base64 e-mail and password from the map. The credential strings are read and written
 * under m_encodedMutex, so other threads can copy them while a new account is stored.
 * getNodeValue() and setNodeValue() work on the file alone and leave the memory copy untouched.
 */
#include "cloud/account/nimboconfigmanager.h"

#include "platform/atomicfilewriter.h"
#include "platform/base64.h"
#include "platform/loghandlers.h"
#include "platform/workingfolder.h"
#include "platform/xmlsafetext.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

const QString NimboConfigManager::NimboVotingConfigFileName = QStringLiteral("Resources/nimbo_config.xml");
// Each key is both a member name in the sign-in reply JSON and the element name used for it in the
// account file.
const QString NimboConfigManager::NIMBO_Conifg_LoginUser_Key_FirstName = QStringLiteral("firstName");
const QString NimboConfigManager::NIMBO_Conifg_LoginUser_Key_MiddleName = QStringLiteral("middleName");
const QString NimboConfigManager::NIMBO_Config_LoginUser_Key_LastName = QStringLiteral("lastName");
const QString NimboConfigManager::NIMBO_Config_LoginUser_Key_Email = QStringLiteral("email");
const QString NimboConfigManager::NIMBO_Config_LoginUser_Key_Password = QStringLiteral("pwd");
const QString NimboConfigManager::NIMBO_Config_LoginUser_Key_UserID = QStringLiteral("userid");

namespace {

// Base64 of the text's UTF-8 bytes, so non-ASCII e-mail addresses and passwords survive the
// encoding.
std::string toBase64(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return base64_encode(reinterpret_cast<const unsigned char *>(bytes.constData()),
                         static_cast<unsigned int>(bytes.size()));
}

// A key that is not an XML name would make the whole file unreadable.
bool isXmlName(const QString &key)
{
    // The first character must be a letter or underscore, followed by letters, digits,
    // underscores, dots or hyphens: "first name" or "2fa" fail and are dropped by fileText().
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    return name.match(key).hasMatch();
}

// Builds the whole file as text. QMap iterates in key order, so elements come out sorted by key
// whatever order the reply had. Values are cleaned and HTML-escaped, so a password containing < or
// & is written as an entity and read back unchanged by QDom.
QString fileText(const QMap<QString, QString> &map)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n");
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString key = it.key().trimmed();
        if (!isXmlName(key)) {
            TYO7_DEBUG() << "Account key left out, not an XML name";
            continue;
        }
        const QString value = XmlSafeText::clean(map.value(key)).toHtmlEscaped();
        xml += QStringLiteral(" <%1>%2</%1>\n").arg(key, value);
    }
    xml += QStringLiteral("</Config>\n");
    return xml;
}

// Returns a null element when the file cannot be opened or parsed. The caller owns the
// QDomDocument because the returned element is a handle into it and must not outlive it.
QDomElement readRoot(const QString &path, QDomDocument &document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QDomElement();
    const QByteArray data = file.readAll();
    if (!document.setContent(data))
        return QDomElement();
    return document.documentElement();
}

} // namespace

// The account map is still empty here, so the file is not read and the derived members hold
// nothing from any account until storeUserInfo() runs.
NimboConfigManager::NimboConfigManager()
{
    getUserInfo();
}

NimboConfigManager::~NimboConfigManager() = default;

QString NimboConfigManager::filePath()
{
    return WorkingFolder::filePath(NimboVotingConfigFileName);
}

void NimboConfigManager::getUserInfo()
{
    // The password is already held in Base64 form in the map (getConvertInfoToMAP stores it that
    // way), so only the e-mail is encoded here.
    std::lock_guard<std::mutex> lock(m_encodedMutex);
    m_firstName = m_accountMap.value(NIMBO_Conifg_LoginUser_Key_FirstName).toStdString();
    m_middleName = m_accountMap.value(NIMBO_Conifg_LoginUser_Key_MiddleName).toStdString();
    m_lastName = m_accountMap.value(NIMBO_Config_LoginUser_Key_LastName).toStdString();
    m_encodedEmail = toBase64(m_accountMap.value(NIMBO_Config_LoginUser_Key_Email));
    m_encodedPassword = m_accountMap.value(NIMBO_Config_LoginUser_Key_Password).toStdString();
}

void NimboConfigManager::getUserInfo(std::string &email, std::string &password)
{
    email.clear();
    password.clear();
    // The refresh takes the mutex itself, and std::mutex is not recursive, so it must run before
    // this function's own lock and not under it.
    getUserInfo();
    std::lock_guard<std::mutex> lock(m_encodedMutex);
    email = base64_decode(m_encodedEmail);
    password = base64_decode(m_encodedPassword);
}

void NimboConfigManager::getEncodedUserInfo(std::string &email, std::string &password) const
{
    std::lock_guard<std::mutex> lock(m_encodedMutex);
    email = m_encodedEmail;
    password = m_encodedPassword;
}

void NimboConfigManager::getClickerNimboInfoInstr(QString &first, QString &middle, QString &last) const
{
    std::lock_guard<std::mutex> lock(m_encodedMutex);
    first = QString::fromStdString(m_firstName);
    middle = QString::fromStdString(m_middleName);
    last = QString::fromStdString(m_lastName);
}

void NimboConfigManager::getClickerNimboInfoInstr(QString &email, QString &password, QString &first,
                                                  QString &middle, QString &last)
{
    std::string clearEmail;
    std::string clearPassword;
    getUserInfo(clearEmail, clearPassword);
    email = QString::fromStdString(clearEmail);
    password = QString::fromStdString(clearPassword);
    getClickerNimboInfoInstr(first, middle, last);
}

// Example: a reply with userid "7", firstName " Ann " and age 3, but no email, gives userid "7",
// firstName "Ann", age as empty text, pwd as the Base64 of the password, and email as the trimmed
// address that was signed in with.
QMap<QString, QString> NimboConfigManager::getConvertInfoToMAP(QString reply, QString password, QString email) const
{
    QMap<QString, QString> map;
    const QByteArray bytes = reply.toUtf8();
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    // Text that is not JSON, or a JSON array, also yields an empty object, so such a reply gives
    // an empty map, which storeUserInfo() treats as nothing to store.
    if (object.isEmpty() || !object.contains(NIMBO_Config_LoginUser_Key_UserID))
        return map;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        map.insert(it.key(), it.value().isString() ? it.value().toString().trimmed() : QString());
    map.insert(NIMBO_Config_LoginUser_Key_Password, QString::fromStdString(toBase64(password)));
    if (map.value(NIMBO_Config_LoginUser_Key_Email).isEmpty() && !email.trimmed().isEmpty())
        map.insert(NIMBO_Config_LoginUser_Key_Email, email.trimmed());
    TYO7_DEBUG() << "Sign-in reply converted," << map.size() << "keys";
    return map;
}

bool NimboConfigManager::storeUserInfo(QMap<QString, QString> map)
{
    // Nothing is written or changed for an empty map, and that counts as success.
    if (map.isEmpty())
        return true;
    const bool written = writeXmlToFile(fileText(map).toStdString());
    // The memory copy is replaced even when the write failed, so this session keeps the new
    // account while the file still holds the old one.
    m_accountMap = map;
    getUserInfo();
    return written;
}

bool NimboConfigManager::writeXmlToFile(std::string xml)
{
    const QString path = filePath();
    // Passing through QString replaces bytes that are not valid UTF-8 instead of writing them as
    // given.
    const QByteArray bytes = QString::fromUtf8(xml.data(), static_cast<int>(xml.size())).toUtf8();
    const AtomicFileWriter::Result result = AtomicFileWriter::write(path, bytes, AtomicFileWriter::ownerOnly());
    // Set on every write, so a success clears the previous failure text.
    m_lastWriteError = result.errorString;
    if (!result)
        TYO7_DEBUG() << "Could not write the cloud account file:" << result.errorString;
    return result.ok;
}

std::string NimboConfigManager::getNodeValue(std::string key, bool decode) const
{
    // "-1" marks only a missing file; an unreadable file or an absent element gives empty text
    // instead.
    if (!isConfigFileExists())
        return "-1";
    QDomDocument document;
    const QDomElement root = readRoot(filePath(), document);
    std::string value;
    if (!root.isNull())
        value = root.firstChildElement(QString::fromStdString(key)).text().trimmed().toStdString();
    // Decoding runs on whatever was found, including empty text.
    if (decode)
        value = base64_decode(value);
    return value;
}

bool NimboConfigManager::setNodeValue(std::string key, std::string value, bool encode)
{
    // Only edits an existing file: it never creates one and never touches the memory copy.
    if (!isConfigFileExists())
        return false;
    if (encode)
        value = base64_Sencode(value);
    QDomDocument document;
    const QDomElement root = readRoot(filePath(), document);
    if (root.isNull())
        return false;
    // Rebuild the map from the file so the written form stays the same.
    QMap<QString, QString> map;
    // Every element is read back into the map and the file is rebuilt through fileText(), so
    // elements end up sorted by key and any tag failing isXmlName() is dropped by this write.
    for (QDomElement element = root.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement())
        map.insert(element.tagName(), element.text());
    // An existing element of that name is replaced; a new key is added.
    map.insert(QString::fromStdString(key), QString::fromStdString(value));
    return writeXmlToFile(fileText(map).toStdString());
}

// Checks that the file can be opened, not just that it exists: a file that is present but
// unreadable gives false.
bool NimboConfigManager::isSettFile() const
{
    QFile file(filePath());
    const bool readable = file.open(QIODevice::ReadOnly);
    file.close();
    return readable;
}

bool NimboConfigManager::isConfigFileExists() const
{
    return QFileInfo(filePath()).isFile();
}

// Changes only the encoded members; the next getUserInfo() refresh overwrites them from the
// account map, and the file is not written.
void NimboConfigManager::storeUserInfo(const std::string &email, const std::string &password)
{
    std::lock_guard<std::mutex> lock(m_encodedMutex);
    m_encodedEmail = base64_Sencode(email);
    m_encodedPassword = base64_Sencode(password);
}

bool NimboConfigManager::getWsHost(std::string &host) const
{
    // The host is always returned empty; the result only says whether the account file can be
    // opened.
    host.clear();
    return isSettFile();
}
