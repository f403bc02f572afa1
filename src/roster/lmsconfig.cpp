#include "lmsconfig.h"

#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "platform/workingfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

const QString LMSConfig::Wizard_CMS_Tg = QStringLiteral("CMS");
const QString LMSConfig::Wizard_CMS_Info_Tg = QStringLiteral("CmsInfo");
const QString LMSConfig::LmsWizardFIleName = QStringLiteral("LMS_Wizard.xml");

LMSConfig::LMSConfig(QString, QObject *parent)
    : QObject(parent)
{
    getResourcesFolder();
    resourcesFolderPath = resourcesDir.absolutePath();
    wizardFilePath = resourcesFolderPath + QLatin1Char('/') + LmsWizardFIleName;
    if (doesFileExist())
        readXmlFile();
}

void LMSConfig::getResourcesFolder()
{
    WorkingFolder::makeCurrent();
    workingDir = QDir();
    resourcesDir = QDir(workingDir.absolutePath() + QStringLiteral("/Resources"));
}

bool LMSConfig::doesFileExist()
{
    wizardFileFound = QFileInfo::exists(wizardFilePath);
    return wizardFileFound;
}

void LMSConfig::readXmlFile()
{
    QFile file(wizardFilePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    wizardDocument.setContent(&file);
    wizardRoot = wizardDocument.documentElement();
}

bool LMSConfig::retryRead()
{
    if (wizardFileFound)
        return true;
    if (!doesFileExist())
        return false;
    readXmlFile();
    return true;
}

QString LMSConfig::getAttributeValue(const QString &name)
{
    if (!retryRead())
        return QString();
    const QDomNodeList elements = wizardDocument.elementsByTagName(Wizard_CMS_Tg);
    if (elements.isEmpty())
        return QString();
    return elements.at(0).toElement().attribute(name);
}

QString LMSConfig::getLmsType()
{
    static const QStringList words{QStringLiteral("BB"), QStringLiteral("CANVAS"), QStringLiteral("D2L"),
                                   QStringLiteral("MOODLE"), QStringLiteral("SAKAI")};
    const QString type = getAttributeValue(QStringLiteral("Type"));
    const QString word = type.trimmed().toUpper();
    return words.contains(word) ? word : type;
}

const QString LMSConfig::ConfigFileName = QStringLiteral("Config.xml");
const QString LMSConfig::Config_CourseOffering_TG = QStringLiteral("ShowCourseID");
const QString LMSConfig::Config_PublishedCourse_TG = QStringLiteral("ShowPublishedCoursesOnly");

namespace {
bool flagRule(const QString &text)
{
    return text.trimmed().toUpper() == QLatin1String("TRUE");
}
} // namespace

QString LMSConfig::config_GetAttributeValue(const QString &name)
{
    QFile file(resourcesFolderPath + QLatin1Char('/') + ConfigFileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QDomDocument document;
    document.setContent(file.readAll());
    return document.documentElement().attribute(name);
}

QString LMSConfig::config_GetWebServicesURL()
{
    return config_GetAttributeValue(QStringLiteral("authWebServiceURL_D2L")).trimmed();
}

QString LMSConfig::config_GetWebServicesFromMAC(const QString &fallback)
{
    const QString value = config_GetAttributeValue(QStringLiteral("authWebServiceFromMAC_D2L")).trimmed();
    return value.isEmpty() ? fallback : value;
}

bool LMSConfig::config_GetShowCourseID()
{
    return flagRule(config_GetAttributeValue(Config_CourseOffering_TG).split(QLatin1Char('|')).value(0));
}

QString LMSConfig::config_GetCourseOfferingDelemiter()
{
    const QStringList parts = config_GetAttributeValue(Config_CourseOffering_TG).split(QLatin1Char('|'));
    return parts.size() >= 2 ? parts.at(1).trimmed() : QString();
}

bool LMSConfig::config_GetPublishedCourseSetting()
{
    return flagRule(config_GetAttributeValue(Config_PublishedCourse_TG));
}

QString LMSConfig::base64_Encode(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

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
        buffer = (buffer << 6) | quint32(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((buffer >> bits) & 0xFF));
        }
    }
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

QString LMSConfig::config_getCourseOfferingCaption()
{
    const QString caption = config_GetAttributeValue(QStringLiteral("CourseOfferingCaption")).trimmed();
    return caption.isEmpty() ? QStringLiteral("Course Offering") : caption;
}

bool LMSConfig::getAutoLogin()
{
    if (!retryRead())
        return false;
    const QDomNodeList elements = wizardDocument.elementsByTagName(Wizard_CMS_Info_Tg);
    if (elements.isEmpty())
        return false;
    return flagRule(elements.at(0).toElement().attribute(QStringLiteral("AutoLogin")));
}

bool LMSConfig::setD2LuserID(const QString &userId, unsigned int index)
{
    return setConnectionAttribute(QStringLiteral("D2L_Userid"), base64_Encode(userId), index);
}

bool LMSConfig::setD2LUserKey(const QString &userKey, unsigned int index)
{
    return setConnectionAttribute(QStringLiteral("D2L_Userkey"), base64_Encode(userKey), index);
}

bool LMSConfig::setConnectionAttribute(const QString &name, const QString &value, unsigned int index)
{
    if (!retryRead())
        return false;
    const QDomNodeList elements = wizardDocument.elementsByTagName(Wizard_CMS_Tg);
    if (int(index) >= elements.size())
        return false;
    elements.at(int(index)).toElement().setAttribute(name, value);
    // The list holds credentials: only the owner may read it.
    const AtomicFileWriter::Result result =
        AtomicFileWriter::write(wizardFilePath, wizardDocument.toByteArray(2), AtomicFileWriter::ownerOnly());
    if (!result)
        TYO7_DEBUG() << "could not write" << wizardFilePath << result.errorString;
    return result.ok;
}
