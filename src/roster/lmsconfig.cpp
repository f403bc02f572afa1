#include "lmsconfig.h"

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
