#include "lmsconfig.h"

#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "platform/workingfolder.h"
#include "settings/base64.h"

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

namespace {

bool flagOf(const QDomElement &element, const QString &name)
{
    return element.attribute(name).trimmed().toUpper() == QLatin1String("TRUE");
}

QString decoded(const QString &text)
{
    const std::string bytes = base64_decode(text.toStdString());
    return QString::fromUtf8(bytes.data(), int(bytes.size()));
}

} // namespace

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
        config.showSetupWarning = warning.isEmpty() || warning == QLatin1String("TRUE");
        config.d2lUseCustomKeys = flagOf(cms, QStringLiteral("D2LUseCustomKeys"));
        config.canvasUploadScoreToSection = flagOf(cms, QStringLiteral("Canvas_UploadScoreToSection"));
        config.d2lApplicationKey = decoded(cms.attribute(QStringLiteral("D2LApplicationKey")).trimmed());
        config.d2lApplicationID = decoded(cms.attribute(QStringLiteral("D2LApplicationID")).trimmed());
        config.d2lDisplayFirstNameIndex = cms.attribute(QStringLiteral("D2LDisplayNameFirstIndex"), QStringLiteral("0")).trimmed();
        config.d2lDisplayLastNameIndex = cms.attribute(QStringLiteral("D2LDisplayNameLastIndex"), QStringLiteral("1")).trimmed();
        config.d2lForceAPIVersion = cms.attribute(QStringLiteral("D2LForceAPIVersion")).trimmed();
        TYO7_DEBUG() << "LMSConfig::getAdminWizardConfig D2LForceAPIVersion" << config.d2lForceAPIVersion;
        if (!config.lmsType.isEmpty())
            list.append(config);
    }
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
    if (!wizardFileFound)
        return false;
    const QDomNodeList infos = wizardDocument.elementsByTagName(Wizard_CMS_Info_Tg);
    if (infos.isEmpty())
        return false;
    return infos.at(0).toElement().attribute(QStringLiteral("AutoLogin"), QStringLiteral("False")).trimmed().toUpper()
        == QLatin1String("TRUE");
}

bool LMSConfig::setD2LuserID(const QString &userId, unsigned int index)
{
    return setAttributeValue(QStringLiteral("D2L_Userid"), base64_Encode(userId), index);
}

bool LMSConfig::setD2LUserKey(const QString &userKey, unsigned int index)
{
    return setAttributeValue(QStringLiteral("D2L_Userkey"), base64_Encode(userKey), index);
}

bool LMSConfig::setShowSetupWarning(bool on, unsigned int index)
{
    return setAttributeValue(QStringLiteral("ShowSetupWarning"), on ? QStringLiteral("True") : QStringLiteral("False"),
                             index);
}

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
    // The list holds credentials: only the owner may read it.
    const AtomicFileWriter::Result written =
        AtomicFileWriter::write(wizardFilePath, wizardDocument.toByteArray(1), AtomicFileWriter::ownerOnly());
    if (!written)
        TYO7_DEBUG() << "LMSConfig: LMS_Wizard.xml could not be written:" << written.errorString;
    return written.ok;
}
