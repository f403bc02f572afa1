/*
 * Reads and writes the web-voting settings file through one gSOAP context, which all readers and
 * the writer share under m_fileMutex. readFile loads the file into memory and parses it; each
 * reader copies the fields it needs and then frees the context's parse data under the same lock.
 * The instructor account is kept base64-encoded in memory under m_valuesMutex. It is loaded at
 * construction and replaced by storeUserInfo, which rebuilds the whole file from fixed values, the
 * kept wsHost and the account, then writes it atomically. isSettFile caches whether the file
 * opens, keyed on its stat status under m_statusMutex.
 */
#include "webvoting/webconfigmanager.h"

#include "platform/atomicfilewriter.h"
#include "platform/base64.h"
#include "platform/loghandlers.h"
#include "platform/workingfolder.h"
#include "platform/xmlsafetext.h"
#include "webvotingserviceconstants.h"

#include "WebVotingConfigH.h"

#include <QFile>

#include <sys/stat.h>

#include <iostream>
#include <sstream>

namespace {

// The file declares no namespace: the context gets an empty table.
const struct Namespace NoNamespaces[] = {{nullptr, nullptr, nullptr, nullptr}};

// Logged in place of every password, clear or encoded.
const char *const Masked = "********";

// The runtime writes an element's attributes in the order in which their
// names first appeared in the context, and both elements carry AutoSave.
// Naming every attribute once, in an order that agrees with both elements,
// keeps each element's own order in the file.
void fixAttributeOrder(soap *context)
{
    static const char *const order[] = {"UserName", "Pwd", "wsHost", "wsNameSpace", "AutoSave", "ShowRemoteOption",
                                        "AuthFlag", "AuthUsr", "AuthPwd", "SatUnivName", "SatZipCode",
                                        "SatLastIndex"};
    // Setting and then clearing the attributes registers the names in this order while leaving no
    // attribute to be written on the next element.
    for (const char *name : order)
        soap_set_attr(context, name, "", 0);
    soap_clr_attr(context);
}

// The binding's soap_read_WebVotingRoot, naming the root element: another
// document element is an error.
int readRoot(soap *context, WebVotingConfig::WebVotingRoot &root)
{
    // Reset first, so fields absent from the file do not keep earlier values.
    root.soap_default(context);
    // Stops at the first failing step; context->error holds its code.
    if (soap_begin_recv(context) || !WebVotingConfig::soap_get_WebVotingRoot(context, &root, "WebVotingRoot", nullptr)
        || soap_end_recv(context))
        return context->error;
    return SOAP_OK;
}

// The binding's soap_write_WebVotingRoot, with the attribute order fixed
// after the context's temporary data (the attribute list with it) is freed.
int writeRoot(soap *context, const WebVotingConfig::WebVotingRoot &root)
{
    soap_free_temp(context);
    if (soap_begin_send(context))
        return context->error;
    // Runs before the root is serialized, so the names are registered ahead of either element's
    // attributes.
    fixAttributeOrder(context);
    // The serialize pass runs before put, as in the binding's own write.
    root.soap_serialize(context);
    if (root.soap_put(context, "WebVotingRoot", "") || soap_end_send(context))
        return context->error;
    return SOAP_OK;
}

std::string clean(const std::string &text)
{
    return XmlSafeText::clean(QString::fromUtf8(text.data(), static_cast<int>(text.size()))).toUtf8().toStdString();
}

QString logText(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

// Relative to the working folder; filePath resolves it.
const char *const WebConfigManager::FileName = "Resources/Web_Voting_Config.xml";

WebConfigManager::WebConfigManager()
    : m_context(std::make_unique<soap>())
    , m_serviceUser(WebVotingConnection::DefaultServiceUser)
    , m_servicePassword(WebVotingConnection::DefaultServicePassword)
{
    // Strict parsing, indented output, namespaces ignored and no xsi:type attributes written.
    soap_set_mode(m_context.get(),
                  SOAP_XML_STRICT | SOAP_XML_INDENT | SOAP_XML_IGNORENS | SOAP_XML_NOTYPE);
    soap_set_namespaces(m_context.get(), NoNamespaces);
    // Loads the encoded account into memory; a missing or damaged file leaves it empty.
    getUserInfo();
}

WebConfigManager::~WebConfigManager()
{
    // Frees objects and data still held by the context.
    soap_destroy(m_context.get());
    soap_end(m_context.get());
}

QString WebConfigManager::filePath()
{
    return WorkingFolder::filePath(QString::fromLatin1(FileName));
}

std::string WebConfigManager::defaultEndpoint()
{
    return WebVotingServiceConstants::Endpoint;
}

// Identifies the file's state without opening it: a rewrite (new inode or
// times), a removal or a change of permissions all give another text.
static std::string fileStatus(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    // A missing file still gets a stable status, the path followed by |missing each time, so after
    // the first check repeated checks of an absent file reuse the cached false.
    if (::stat(name.constData(), &info) != 0)
        return name.toStdString() + "|missing";
    std::ostringstream text;
    // Device, inode, size, mode, and both modification and status-change times to the nanosecond.
    text << name.constData() << '|' << info.st_dev << '|' << info.st_ino << '|' << info.st_size << '|'
         << info.st_mode << '|' << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec << '|' << info.st_ctim.tv_sec
         << '.' << info.st_ctim.tv_nsec;
    return text.str();
}

bool WebConfigManager::isSettFile() const
{
    const QString path = filePath();
    const std::string status = fileStatus(path);
    std::lock_guard<std::mutex> lock(m_statusMutex);
    // Same status as the last check: the cached answer stands without opening the file.
    if (status == m_lastStatus)
        return m_lastOpenable;
    QFile file(path);
    // Tests that the file opens for reading, so a file without read permission counts as absent.
    m_lastOpenable = file.open(QIODevice::ReadOnly);
    m_lastStatus = status;
    return m_lastOpenable;
}

WebConfigManager::ReadResult WebConfigManager::readFile(WebVotingConfig::WebVotingRoot &root, std::string &error)
{
    // The file is read and closed before m_fileMutex is taken, so the lock covers only parsing.
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::NoFile;
    const QByteArray bytes = file.readAll();
    file.close();

    std::lock_guard<std::mutex> lock(m_fileMutex);
    std::istringstream in(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    // The context reads from the in-memory stream; the pointer is reset afterwards because in goes
    // out of scope.
    m_context->is = &in;
    const int code = readRoot(m_context.get(), root);
    m_context->is = nullptr;
    // On success the parse data stays in the context; the caller frees it under m_fileMutex after
    // copying fields.
    if (code == SOAP_OK)
        return ReadResult::Read;
    std::ostringstream description;
    // The fault text is taken before the context is freed.
    soap_stream_fault(m_context.get(), description);
    error = description.str();
    soap_destroy(m_context.get());
    soap_end(m_context.get());
    return ReadResult::Unreadable;
}

void WebConfigManager::reportUnreadable(const char *caller, const std::string &error)
{
    // Goes both to stderr and to the critical log handler.
    const std::string text = std::string("Error reading ") + FileName + " file\n" + error;
    std::cerr << text << std::endl;
    errorMessageHandler(QtCriticalMsg, QMessageLogContext(),
                        QStringLiteral("WebConfigManager::%1(): %2").arg(QLatin1String(caller), logText(text)));
}

// A damaged optional file must not keep the application from starting: it
// is reported, and the account it held is dropped, which turns web voting off.
bool WebConfigManager::readAccount(const char *caller, std::string *email, std::string *password)
{
    WebVotingConfig::WebVotingRoot root;
    std::string error;
    const ReadResult result = readFile(root, error);
    // No file: the account in memory is left as it was.
    if (result == ReadResult::NoFile)
        return false;
    if (result == ReadResult::Unreadable) {
        reportUnreadable(caller, error);
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        m_encodedEmail.clear();
        m_encodedPassword.clear();
        return false;
    }
    // Kept in the encoded form in which the file holds them.
    const std::string encodedEmail = root.InstDetails_.UserName;
    const std::string encodedPassword = root.InstDetails_.Pwd;
    {
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        m_encodedEmail = encodedEmail;
        m_encodedPassword = encodedPassword;
    }
    TYO7_DEBUG() << "(R)Email encoded:" << logText(encodedEmail);
    TYO7_DEBUG() << "(R)Password encoded:" << Masked;
    // Decoded only when both outputs are given; getUserInfo() without arguments just refreshes
    // memory.
    if (email && password) {
        *email = base64_decode(encodedEmail);
        *password = base64_decode(encodedPassword);
        TYO7_DEBUG() << "(R)Email clear:" << logText(*email);
        TYO7_DEBUG() << "(R)Password clear:" << Masked;
    }
    // Frees the parse data left by readFile.
    std::lock_guard<std::mutex> lock(m_fileMutex);
    soap_destroy(m_context.get());
    soap_end(m_context.get());
    return true;
}

void WebConfigManager::getUserInfo()
{
    readAccount("getUserInfo", nullptr, nullptr);
}

void WebConfigManager::getUserInfo(std::string &email, std::string &password)
{
    readAccount("getUserInfo", &email, &password);
}

void WebConfigManager::getEncodedUserInfo(std::string &email, std::string &password) const
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    email = m_encodedEmail;
    password = m_encodedPassword;
}

bool WebConfigManager::getWsHost(std::string &host)
{
    // Cleared so a false result leaves an empty host.
    host.clear();
    WebVotingConfig::WebVotingRoot root;
    std::string error;
    const ReadResult result = readFile(root, error);
    if (result == ReadResult::NoFile)
        return false;
    if (result == ReadResult::Unreadable) {
        // Only printed: unlike readAccount, this does not touch the account in memory.
        std::cerr << "Error reading " << FileName << " file\n" << error << std::endl;
        return false;
    }
    host = root.HostDetails_.wsHost;
    std::lock_guard<std::mutex> lock(m_fileMutex);
    soap_destroy(m_context.get());
    soap_end(m_context.get());
    TYO7_DEBUG() << "(R)wsHost encoded:" << logText(host);
    return true;
}

WebVotingConnection WebConfigManager::connection()
{
    WebVotingConnection connection;
    WebVotingConfig::WebVotingRoot root;
    std::string error;
    // For a missing or unreadable file, the default-constructed connection is returned.
    if (readFile(root, error) != ReadResult::Read)
        return connection;
    connection.m_endpoint = root.HostDetails_.wsHost;
    const std::string user = base64_decode(root.HostDetails_.AuthUsr);
    const std::string password = base64_decode(root.HostDetails_.AuthPwd);
    // An empty decoded user keeps the default service user and password; a password stored without
    // a user is ignored.
    if (!user.empty()) {
        connection.m_serviceUser = user;
        connection.m_servicePassword = password;
    }
    std::lock_guard<std::mutex> lock(m_fileMutex);
    soap_destroy(m_context.get());
    soap_end(m_context.get());
    return connection;
}

bool WebConfigManager::storeUserInfo(const std::string &email, const std::string &password)
{
    TYO7_DEBUG() << "Web Config Manager";
    TYO7_DEBUG() << "Email clear:" << logText(email);
    TYO7_DEBUG() << "Password clear:" << Masked;
    // The in-memory account is replaced before the file is written.
    const std::string encodedEmail = base64_Sencode(email);
    const std::string encodedPassword = base64_Sencode(password);
    TYO7_DEBUG() << "Email encoded:" << logText(encodedEmail);
    TYO7_DEBUG() << "Password encoded:" << Masked;
    {
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        m_encodedEmail = encodedEmail;
        m_encodedPassword = encodedPassword;
    }

    // The file's wsHost survives a rewrite. With no file, an unreadable one or the same host, the
    // default endpoint is written.
    std::string host = defaultEndpoint();
    std::string fileHost;
    if (getWsHost(fileHost) && fileHost != host) {
        host = fileHost;
        TYO7_DEBUG() << "From Resources/Web_Voting_Config.xml, wsHost:" << logText(host);
    }

    WebVotingConfig::WebVotingRoot root;
    // Run through XmlSafeText::clean before it goes into the file.
    root.HostDetails_.wsHost = clean(host);
    root.HostDetails_.wsNameSpace = WebVotingServiceConstants::Namespace;
    root.HostDetails_.AutoSave = "True";
    root.HostDetails_.ShowRemoteOption = "True";
    root.HostDetails_.AuthFlag = "True";
    // The service credentials written are m_serviceUser and m_servicePassword, which the
    // constructor sets to the defaults.
    root.HostDetails_.AuthUsr = base64_Sencode(m_serviceUser);
    root.HostDetails_.AuthPwd = base64_Sencode(m_servicePassword);
    root.InstDetails_.UserName = encodedEmail;
    root.InstDetails_.Pwd = encodedPassword;
    root.InstDetails_.AutoSave = "True";

    std::ostringstream out;
    int code = SOAP_OK;
    std::string error;
    {
        // Serialization uses the shared context, so it holds the same lock as parsing.
        std::lock_guard<std::mutex> lock(m_fileMutex);
        m_context->os = &out;
        code = writeRoot(m_context.get(), root);
        m_context->os = nullptr;
        if (code != SOAP_OK) {
            std::ostringstream description;
            soap_stream_fault(m_context.get(), description);
            error = description.str();
        }
        // Temporary data is freed on success and failure alike.
        soap_end(m_context.get());
    }
    if (code == SOAP_OK) {
        const std::string bytes = out.str();
        // Written atomically with owner-only permissions, the file holding the account.
        const AtomicFileWriter::Result written =
            AtomicFileWriter::write(filePath(), QByteArray(bytes.data(), static_cast<int>(bytes.size())),
                                    AtomicFileWriter::ownerOnly());
        if (written)
            return true;
        // The writer's error text joins the message below.
        error = written.errorString.toStdString();
    }
    // The account stays in memory; the earlier file is left as it was.
    const std::string text = std::string("Cannot create Web_Voting_Config.xml file\n") + error;
    std::cerr << text << std::endl;
    errorMessageHandler(QtCriticalMsg, QMessageLogContext(),
                        QStringLiteral("WebConfigManager::storeUserInfo(): %1").arg(logText(text)));
    return false;
}
