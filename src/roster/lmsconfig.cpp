/*
 * Reads and edits two XML files under the working folder's Resources directory. One is
 * LMS_Wizard.xml, which is loaded once into a DOM when the object is built. The other is
 * Config.xml, which each config_ call opens and parses afresh. Lookups of CMS elements call
 * retryRead first, so a wizard file that appears after construction is still found. Setters change
 * the DOM and write the whole document back through serialised() and an atomic writer, but only
 * when the file parsed whole. Credential attributes are stored Base64-encoded and decoded when
 * read.
 */
#include "lmsconfig.h"

#include "platform/atomicfilewriter.h"
#include "platform/base64.h"
#include "platform/loghandlers.h"
#include "platform/workingfolder.h"
#include "platform/writefailurebox.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <QXmlStreamWriter>

#include <algorithm>
#include <mutex>

// Tag and attribute names of the two files. getAdminWizardConfig and several config_ readers spell
// the same names as literals, so renaming an attribute means changing both places.
const QString LMSConfig::Wizard_CMS_Tg = QStringLiteral("CMS");
const QString LMSConfig::Wizard_CMS_Info_Tg = QStringLiteral("CmsInfo");
const QString LMSConfig::Wizard_AutoLogin_Tg = QStringLiteral("AutoLogin");
const QString LMSConfig::Wizard_HideShowPasswordOption_Tg = QStringLiteral("HideShowSavePasswordOption");
const QString LMSConfig::Wizard_Key_Tg = QStringLiteral("Key");
const QString LMSConfig::Wizard_Type_Tg = QStringLiteral("Type");
const QString LMSConfig::Wizard_Admin_SSO_Tg = QStringLiteral("ssoKey");
const QString LMSConfig::Wizard_Desc_Tg = QStringLiteral("Desc");
const QString LMSConfig::Wizard_Username_Tg = QStringLiteral("UserName");
const QString LMSConfig::Wizard_Password_Tg = QStringLiteral("Pwd");
const QString LMSConfig::Wizard_URL_Tg = QStringLiteral("URL");
const QString LMSConfig::Wizard_Inst_SSO_Tg = QStringLiteral("instSSOKey");
const QString LMSConfig::Wizard_D2L_Userid_Tg = QStringLiteral("D2L_Userid");
const QString LMSConfig::Wizard_D2L_UserKey_Tg = QStringLiteral("D2L_Userkey");
const QString LMSConfig::Wizard_ShowSetupWarning_Tg = QStringLiteral("ShowSetupWarning");
const QString LMSConfig::Wizard_DeveloperKeyCanvas_Tg = QStringLiteral("DeveloperKey_Canvas");
const QString LMSConfig::Wizard_DeveloperSecretCanvas_Tg = QStringLiteral("DeveloperSecret_Canvas");
const QString LMSConfig::Wizard_UseCustomKeysCanvas_Tg = QStringLiteral("UseCustomKeys_Canvas");
const QString LMSConfig::Wizard_DownloadCanvasUsername_Tg = QStringLiteral("Canvas_SaveStudentUsername");
const QString LMSConfig::Wizard_Canvas_UploadScoresToSection = QStringLiteral("Canvas_UploadScoreToSection");
const QString LMSConfig::Wizard_DownloadD2LUsername_Tg = QStringLiteral("D2L_SaveStudentUsername");
const QString LMSConfig::Wizard_UploadUnAvailableScoreAsZero_Tg = QStringLiteral("UploadUnAvailableScoresAsZero");
const QString LMSConfig::Wizard_D2L_ApplicationID_Tg = QStringLiteral("D2LApplicationID");
const QString LMSConfig::Wizard_D2L_ApplicationKey_Tg = QStringLiteral("D2LApplicationKey");
const QString LMSConfig::Wizard_D2L_UseCustomKeySet_Tg = QStringLiteral("D2LUseCustomKeys");
const QString LMSConfig::Wizard_D2L_FirstNameDisplayIndex_Tg = QStringLiteral("D2LDisplayNameFirstIndex");
const QString LMSConfig::Wizard_D2L_LastNameDisplayIndex_Tg = QStringLiteral("D2LDisplayNameLastIndex");
const QString LMSConfig::Wizard_D2L_ForceAPIVersion_Tg = QStringLiteral("D2LForceAPIVersion");
const QString LMSConfig::Config_CourseOffering_TG = QStringLiteral("ShowCourseID");
const QString LMSConfig::Config_PublishedCourse_TG = QStringLiteral("ShowPublishedCoursesOnly");
const QString LMSConfig::Config_ShowPasswordSave_TG = QStringLiteral("ShowSavePasswordOption");
const QString LMSConfig::Config_CourseOfferingCaption_TG = QStringLiteral("CourseOfferingCaption");
// Both file names are resolved inside resourcesDir, never against the current directory.
const QString LMSConfig::LmsWizardFIleName = QStringLiteral("LMS_Wizard.xml");
const QString LMSConfig::ConfigFileName = QStringLiteral("Config.xml");

// The string argument is ignored. Without a wizard file nothing is read, and Config.xml is left
// untouched.
LMSConfig::LMSConfig(QString, QObject *parent)
    : QObject(parent)
{
    // This must run first: it sets resourcesDir, and every path below is built from it.
    getResourcesFolder();
    resourcesFolderPath = resourcesDir.absolutePath();
    wizardFilePath = resourcesFolderPath + QLatin1Char('/') + LmsWizardFIleName;
    if (!doesFileExist())
        return;
    readXmlFile();
    // Config.xml's ShowSavePasswordOption is kept as the inverse of the wizard's hide flag. For
    // example, HideShowSavePasswordOption="True" in CmsInfo gives "False" here.
    const QString wanted = getHideShowSavePasswordOption() ? QStringLiteral("False") : QStringLiteral("True");
    // A rewrite that changes nothing is skipped: most users build an object per call.
    if (config_GetAttributeValue(Config_ShowPasswordSave_TG) != wanted)
        config_setAttributeValue(Config_ShowPasswordSave_TG, wanted);
}

QString LMSConfig::configFilePath() const
{
    return resourcesFolderPath + QLatin1Char('/') + ConfigFileName;
}

// Changes the process's current directory. workingDir is a default QDir, which is relative to the
// current directory, so makeCurrent must come before it.
void LMSConfig::getResourcesFolder()
{
    WorkingFolder::makeCurrent();
    workingDir = QDir();
    resourcesDir = QDir(workingDir.absolutePath() + QStringLiteral("/Resources"));
}

namespace {

// Writes one DOM node, and for an element its whole subtree, by recursion. Node kinds not tested
// below are not written.
void writeNode(QXmlStreamWriter &writer, const QDomNode &node)
{
    if (node.isElement()) {
        const QDomElement element = node.toElement();
        writer.writeStartElement(element.tagName());
        // Attributes go out sorted by name: the parser does not keep their
        // order, and a stable order keeps rewrites comparable.
        const QDomNamedNodeMap map = element.attributes();
        QList<QDomAttr> attributes;
        for (int i = 0; i < map.count(); ++i)
            attributes.append(map.item(i).toAttr());
        std::sort(attributes.begin(), attributes.end(),
                  [](const QDomAttr &a, const QDomAttr &b) { return a.name() < b.name(); });
        for (const QDomAttr &attribute : qAsConst(attributes))
            writer.writeAttribute(attribute.name(), attribute.value());
        // Children are written in document order, so text and comments stay where they were.
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            writeNode(writer, child);
        writer.writeEndElement();
    } else if (node.isCDATASection()) {
        // CDATA is tested before plain text, so a CDATA section is written back as CDATA.
        writer.writeCDATA(node.nodeValue());
    } else if (node.isText()) {
        writer.writeCharacters(node.nodeValue());
    } else if (node.isComment()) {
        writer.writeComment(node.nodeValue());
    } else if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        // The XML declaration is skipped here because serialised() emits it through
        // writeStartDocument; writing it here as well would give two declarations.
        if (instruction.target() != QLatin1String("xml"))
            writer.writeProcessingInstruction(instruction.target(), instruction.data());
    }
}

} // namespace

// Rebuilds the file text from the DOM in UTF-8 with one-space indentation. The result always ends
// in a newline.
QByteArray LMSConfig::serialised(const QDomDocument &document)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setCodec("UTF-8");
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    const QDomNode first = document.firstChild();
    // A declaration is written only if the source document began with one, so files without one
    // stay without.
    if (first.isProcessingInstruction() && first.toProcessingInstruction().target() == QLatin1String("xml"))
        writer.writeStartDocument();
    for (QDomNode child = document.firstChild(); !child.isNull(); child = child.nextSibling())
        writeNode(writer, child);
    writer.writeEndDocument();
    // The writer starts a document without declaration with a line break.
    if (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    // Appends a newline only when one is missing, so the output ends in exactly one.
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    return bytes;
}

// Records the result in wizardFileFound, which retryRead and the CmsInfo getters test.
bool LMSConfig::doesFileExist()
{
    wizardFileFound = QFileInfo::exists(wizardFilePath);
    return wizardFileFound;
}

// wizardReadWhole is cleared first, so a failed open or read leaves the document marked as not
// savable. It becomes true only when setContent parses the whole text.
void LMSConfig::readXmlFile()
{
    wizardReadWhole = false;
    QFile file(wizardFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // On a read error the previous DOM stays as it was, and wizardReadWhole stays false.
    if (file.error() != QFileDevice::NoError)
        return;
    // A parse error leaves what the parser delivered, which may be nothing;
    // such a document is read but never written back over the file.
    wizardReadWhole = wizardDocument.setContent(bytes);
    // After a parse that delivered nothing, this is a null element.
    wizardRoot = wizardDocument.documentElement();
}

// Once the file has been seen, it is never re-read, so later edits on disk are not picked up by
// this object. When it was missing, existence is checked again and a load is attempted. The result
// is true even if that load does not parse.
bool LMSConfig::retryRead()
{
    if (wizardFileFound)
        return true;
    if (!doesFileExist())
        return false;
    readXmlFile();
    return true;
}

// Reads only the first CMS element. An empty result means no file, no CMS element or no such
// attribute.
QString LMSConfig::getAttributeValue(const QString &name)
{
    if (!retryRead())
        return QString();
    const QDomNodeList elements = wizardDocument.elementsByTagName(Wizard_CMS_Tg);
    if (elements.isEmpty())
        return QString();
    return elements.at(0).toElement().attribute(name);
}

// Known types come back normalised: " canvas " gives "CANVAS". Any other text is returned exactly
// as stored, untrimmed and in its own case.
QString LMSConfig::getLmsType()
{
    static const QStringList words{QStringLiteral("BB"), QStringLiteral("CANVAS"), QStringLiteral("D2L"),
                                   QStringLiteral("MOODLE"), QStringLiteral("SAKAI")};
    const QString type = getAttributeValue(QStringLiteral("Type"));
    const QString word = type.trimmed().toUpper();
    return words.contains(word) ? word : type;
}

namespace {

// A flag is true only for "TRUE" in any case with surrounding spaces allowed, such as " True ". A
// missing attribute gives false.
bool flagOf(const QDomElement &element, const QString &name)
{
    return element.attribute(name).trimmed().toUpper() == QLatin1String("TRUE");
}

// The Base64 text is decoded by the platform helper, and the resulting bytes are read as UTF-8.
QString decoded(const QString &text)
{
    const std::string bytes = base64_decode(text.toStdString());
    return QString::fromUtf8(bytes.data(), int(bytes.size()));
}

} // namespace

// Builds one record per CMS element in document order. Elements with an empty or missing Type are
// left out, so a position in the list need not equal the element index that setAttributeValue
// takes.
void LMSConfig::getAdminWizardConfig(QList<AdminWizardConfig> &list)
{
    list.clear();
    if (!retryRead())
        return;
    const QDomNodeList elements = wizardDocument.elementsByTagName(Wizard_CMS_Tg);
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement cms = elements.at(i).toElement();
        AdminWizardConfig config;
        config.lmsType = cms.attribute(QStringLiteral("Type")).trimmed().toUpper();
        config.adminSso = decoded(cms.attribute(QStringLiteral("ssoKey")));
        config.lmsURL = cms.attribute(QStringLiteral("URL")).trimmed();
        config.lmsDescription = cms.attribute(QStringLiteral("Desc"));
        config.username = decoded(cms.attribute(QStringLiteral("UserName")));
        config.password = decoded(cms.attribute(QStringLiteral("Pwd")));
        config.instSso = decoded(cms.attribute(QStringLiteral("instSSOKey")));
        config.d2lUserID = decoded(cms.attribute(QStringLiteral("D2L_Userid")));
        config.d2lUserKey = decoded(cms.attribute(QStringLiteral("D2L_Userkey")));
        config.useCustomKeys_Canvas = flagOf(cms, QStringLiteral("UseCustomKeys_Canvas"));
        config.developerKey_Canvas = decoded(cms.attribute(QStringLiteral("DeveloperKey_Canvas")));
        config.developerSecret_Canvas = decoded(cms.attribute(QStringLiteral("DeveloperSecret_Canvas")));
        config.uploadUnAvailableScoresAsZero = flagOf(cms, QStringLiteral("UploadUnAvailableScoresAsZero"));
        config.canvasSaveStudentUsername = flagOf(cms, QStringLiteral("Canvas_SaveStudentUsername"));
        config.d2lSaveStudentUsername = flagOf(cms, QStringLiteral("D2L_SaveStudentUsername"));
        const QString warning = cms.attribute(QStringLiteral("ShowSetupWarning")).trimmed().toUpper();
        // Unlike the other flags, this one defaults to on: a missing or empty attribute counts as
        // true, and only text other than TRUE, such as "False", turns it off.
        config.showSetupWarning = warning.isEmpty() || warning == QLatin1String("TRUE");
        config.d2lUseCustomKeys = flagOf(cms, QStringLiteral("D2LUseCustomKeys"));
        config.canvasUploadScoreToSection = flagOf(cms, QStringLiteral("Canvas_UploadScoreToSection"));
        // These two are trimmed before decoding; the other encoded fields are decoded as stored.
        config.d2lApplicationKey = decoded(cms.attribute(QStringLiteral("D2LApplicationKey")).trimmed());
        config.d2lApplicationID = decoded(cms.attribute(QStringLiteral("D2LApplicationID")).trimmed());
        // The defaults "0" and "1" apply only when the attribute is absent; an empty attribute
        // yields an empty index.
        config.d2lDisplayFirstNameIndex = cms.attribute(QStringLiteral("D2LDisplayNameFirstIndex"), QStringLiteral("0")).trimmed();
        config.d2lDisplayLastNameIndex = cms.attribute(QStringLiteral("D2LDisplayNameLastIndex"), QStringLiteral("1")).trimmed();
        config.d2lForceAPIVersion = cms.attribute(QStringLiteral("D2LForceAPIVersion")).trimmed();
        TYO7_DEBUG() << "LMSConfig::getAdminWizardConfig D2LForceAPIVersion" << config.d2lForceAPIVersion;
        if (!config.lmsType.isEmpty())
            list.append(config);
    }
}

namespace {

// Same rule as flagOf, applied to text that has already been read.
bool flagRule(const QString &text)
{
    return text.trimmed().toUpper() == QLatin1String("TRUE");
}

// Tells the instructor that Config.xml kept its old content. Most callers
// build an LMSConfig per call, and each build may rewrite the file: the box
// shows once until a rewrite succeeds again, and only on the GUI thread.
void noteConfigWrite(const QString &file, const AtomicFileWriter::Result &written)
{
    // The mutex and the shown flag are shared by every LMSConfig object and every thread.
    static std::mutex mutex;
    static bool shown = false;
    std::unique_lock<std::mutex> lock(mutex);
    // A successful write rearms the box for the next failure.
    if (written.ok) {
        shown = false;
        return;
    }
    TYO7_DEBUG() << "LMSConfig: Config.xml could not be written:" << written.errorString;
    const QCoreApplication *app = QCoreApplication::instance();
    // Nothing is shown when the box is already up, when there is no application, when the call is
    // off the application's thread, or when the application is not a widget QApplication.
    if (shown || !app || QThread::currentThread() != app->thread() || !qobject_cast<const QApplication *>(app))
        return;
    shown = true;
    // The lock is released before the box is shown, so no other call waits on the mutex while it
    // is displayed. Such a call sees shown already set and returns.
    lock.unlock();
    WriteFailureBox::show(QApplication::activeWindow(), WriteFailureBox::LmsSettings, file);
}
} // namespace

// Opens and parses Config.xml anew on each call and reads an attribute of its root element. A
// missing file gives an empty string.
QString LMSConfig::config_GetAttributeValue(const QString &name)
{
    QFile file(configFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QDomDocument document;
    // The parse result is not checked; a document that does not parse has a null root, so the
    // lookup returns empty.
    document.setContent(file.readAll());
    return document.documentElement().attribute(name);
}

// Rewrites the whole Config.xml with one root attribute set, adding it or replacing its value. It
// returns false without writing when the file cannot be opened or parsed. Write failures are
// reported through noteConfigWrite.
bool LMSConfig::config_setAttributeValue(const QString &name, const QString &value)
{
    QFile file(configFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    QDomDocument document;
    // A file that does not parse is kept: an empty or partial one would also
    // stop the course model from copying the template in its place.
    if (!document.setContent(bytes) || document.documentElement().isNull())
        return false;
    document.documentElement().setAttribute(name, value);
    // Because writeNode sorts attributes, the rewritten file may list the root's attributes in a
    // different order than before.
    const AtomicFileWriter::Result written = AtomicFileWriter::write(configFilePath(), serialised(document));
    noteConfigWrite(configFilePath(), written);
    return written.ok;
}

bool LMSConfig::config_GetShowSavePasswordOptionSetting()
{
    return flagRule(config_GetAttributeValue(Config_ShowPasswordSave_TG));
}

QString LMSConfig::config_GetWebServicesURL()
{
    return config_GetAttributeValue(QStringLiteral("authWebServiceURL_D2L")).trimmed();
}

// The fallback is used when the attribute is missing or holds only spaces.
QString LMSConfig::config_GetWebServicesFromMAC(const QString &fallback)
{
    const QString value = config_GetAttributeValue(QStringLiteral("authWebServiceFromMAC_D2L")).trimmed();
    return value.isEmpty() ? fallback : value;
}

// ShowCourseID holds a flag and a delimiter separated by '|'. "True|-" gives true here, and "-"
// from config_GetCourseOfferingDelemiter. An empty attribute splits into one empty part and gives
// false.
bool LMSConfig::config_GetShowCourseID()
{
    return flagRule(config_GetAttributeValue(Config_CourseOffering_TG).split(QLatin1Char('|')).value(0));
}

QString LMSConfig::config_GetCourseOfferingDelemiter()
{
    // With no '|', for example a plain "True", the delimiter is empty.
    const QStringList parts = config_GetAttributeValue(Config_CourseOffering_TG).split(QLatin1Char('|'));
    return parts.size() >= 2 ? parts.at(1).trimmed() : QString();
}

bool LMSConfig::config_GetPublishedCourseSetting()
{
    return flagRule(config_GetAttributeValue(Config_PublishedCourse_TG));
}

// Encodes the text's UTF-8 bytes in standard Base64 with padding. For example, "ab" gives "YWI=".
QString LMSConfig::base64_Encode(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// Characters outside the alphabet are skipped, including '=' padding and whitespace. Six bits are
// gathered per character, and each time eight are available one byte is emitted; leftover bits are
// dropped. For example, in "YWI=" the letters Y=24, W=22 and I=8 give 18 bits, which become bytes
// 97 ('a') and 98 ('b'), with 2 bits dropped and '=' skipped.
QString LMSConfig::base64_Decode(const QString &text)
{
    static const QByteArray alphabet =
        QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    for (const char c : text.toUtf8()) {
        const int value = alphabet.indexOf(c);
        if (value < 0)
            continue;
        // Bits that shift past 32 are lost without effect, since at most 13 low bits are ever read
        // before they are consumed.
        buffer = (buffer << 6) | quint32(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((buffer >> bits) & 0xFF));
        }
    }
    // The output is cut at the first NUL byte, so "YQBi", which holds 'a', NUL, 'b', decodes to
    // "a".
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

QString LMSConfig::config_getCourseOfferingCaption()
{
    const QString caption = config_GetAttributeValue(QStringLiteral("CourseOfferingCaption")).trimmed();
    // Empty or blank captions fall back to the fixed label.
    return caption.isEmpty() ? QStringLiteral("Course Offering") : caption;
}

namespace {

// Reads only the first CmsInfo element. A missing element or attribute counts as false.
bool infoFlag(const QDomDocument &document, const QString &name)
{
    const QDomNodeList infos = document.elementsByTagName(LMSConfig::Wizard_CMS_Info_Tg);
    if (infos.isEmpty())
        return false;
    return flagRule(infos.at(0).toElement().attribute(name, QStringLiteral("False")));
}

} // namespace

// Does not call retryRead, so it reflects the DOM loaded at construction or by the last successful
// retry.
bool LMSConfig::getAutoLogin()
{
    return wizardFileFound && infoFlag(wizardDocument, Wizard_AutoLogin_Tg);
}

bool LMSConfig::getHideShowSavePasswordOption()
{
    return wizardFileFound && infoFlag(wizardDocument, Wizard_HideShowPasswordOption_Tg);
}

// When no CmsInfo element exists, nothing changes, yet the document is still saved.
bool LMSConfig::setAutoLogin(bool on)
{
    if (!wizardFileFound)
        return false;
    const QDomNodeList infos = wizardDocument.elementsByTagName(Wizard_CMS_Info_Tg);
    if (!infos.isEmpty())
        infos.at(0).toElement().setAttribute(Wizard_AutoLogin_Tg, on ? QStringLiteral("True") : QStringLiteral("False"));
    return saveXmlFile();
}

// Collects the attribute from every CMS element, trimmed, and skips empty values, so positions in
// the list may not line up with element indices.
QStringList LMSConfig::getAttributeValueList(const QString &name)
{
    QStringList values;
    if (!retryRead())
        return values;
    const QDomNodeList elements = wizardDocument.elementsByTagName(Wizard_CMS_Tg);
    for (int i = 0; i < elements.size(); ++i) {
        const QString value = elements.at(i).toElement().attribute(name).trimmed();
        if (!value.isEmpty())
            values.append(value);
    }
    return values;
}

QStringList LMSConfig::getLmsDescriptionList()
{
    return getAttributeValueList(Wizard_Desc_Tg);
}

// Credential setters store Base64 text; the index counts CMS elements in document order, the same
// order getAttributeValue and getAdminWizardConfig use.
bool LMSConfig::setUsername(const QString &text, unsigned int index)
{
    return setAttributeValue(Wizard_Username_Tg, base64_Encode(text), index);
}

bool LMSConfig::setPassword(const QString &text, unsigned int index)
{
    return setAttributeValue(Wizard_Password_Tg, base64_Encode(text), index);
}

bool LMSConfig::setAdminSsoKey(const QString &text, unsigned int index)
{
    return setAttributeValue(Wizard_Admin_SSO_Tg, base64_Encode(text), index);
}

bool LMSConfig::setInstructorSSO(const QString &text, unsigned int index)
{
    return setAttributeValue(Wizard_Inst_SSO_Tg, base64_Encode(text), index);
}

bool LMSConfig::setD2LuserID(const QString &userId, unsigned int index)
{
    return setAttributeValue(Wizard_D2L_Userid_Tg, base64_Encode(userId), index);
}

bool LMSConfig::setD2LUserKey(const QString &userKey, unsigned int index)
{
    return setAttributeValue(Wizard_D2L_UserKey_Tg, base64_Encode(userKey), index);
}

// The stored "True" or "False" is read back by getAdminWizardConfig; any value other than TRUE
// turns the warning off there.
bool LMSConfig::setShowSetupWarning(bool on, unsigned int index)
{
    return setAttributeValue(Wizard_ShowSetupWarning_Tg, on ? QStringLiteral("True") : QStringLiteral("False"),
                             index);
}

// An index past the last CMS element returns false and writes nothing. Name and value are trimmed;
// Base64 output contains no spaces, so encoded values pass through unchanged.
bool LMSConfig::setAttributeValue(const QString &name, const QString &value, unsigned int index)
{
    if (!retryRead())
        return false;
    const QDomNodeList elements = wizardDocument.elementsByTagName(Wizard_CMS_Tg);
    if (index >= unsigned(elements.size()))
        return false;
    elements.at(int(index)).toElement().setAttribute(name.trimmed(), value.trimmed());
    return saveXmlFile();
}

bool LMSConfig::saveXmlFile()
{
    // A document that failed to open, read or parse is never written, so a partial DOM cannot
    // replace the file on disk.
    if (!wizardReadWhole) {
        TYO7_DEBUG() << "LMSConfig: LMS_Wizard.xml was not read whole and is left as it is";
        return false;
    }
    // The list holds credentials: only the owner may read it.
    const AtomicFileWriter::Result written =
        AtomicFileWriter::write(wizardFilePath, serialised(wizardDocument), AtomicFileWriter::ownerOnly());
    if (!written)
        TYO7_DEBUG() << "LMSConfig: LMS_Wizard.xml could not be written:" << written.errorString;
    // The DOM keeps the change even when the write fails, so later reads by this object see the
    // new value.
    return written.ok;
}
