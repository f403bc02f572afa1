#pragma once

#include "adminwizardconfig.h"

#include <QDir>
#include <QList>
#include <QDomDocument>
#include <QDomElement>
#include <QObject>
#include <QString>

// The administrator's LMS configuration, Resources/LMS_Wizard.xml in the
// working folder. The system never creates that file; it reads it when present.
class LMSConfig : public QObject
{
    Q_OBJECT
public:
    // Makes the working folder the current folder and reads LMS_Wizard.xml
    // when it exists. The folder argument is not used for the path.
    explicit LMSConfig(QString folder = QStringLiteral("./"), QObject *parent = nullptr);

    static const QString Wizard_CMS_Tg;
    static const QString Wizard_CMS_Info_Tg;
    static const QString LmsWizardFIleName;

    bool doesFileExist();
    void readXmlFile();
    // The first CMS element's Type: one of the five LMS words when it is one
    // (trimmed, any case), else the text as stored.
    QString getLmsType();
    // The first CMS element's attribute; empty without file or element.
    QString getAttributeValue(const QString &name);

    // Replaces the list with every connection that has a Type, in file order.
    void getAdminWizardConfig(QList<AdminWizardConfig> &list);
    // The first CmsInfo element's AutoLogin flag; false without the file.
    bool getAutoLogin();
    // Writes ShowSetupWarning of the connection at that index and saves the
    // file; an index past the connections changes nothing.
    bool setShowSetupWarning(bool on, unsigned int index);
    bool setAttributeValue(const QString &name, const QString &value, unsigned int index);

private:
    bool saveXmlFile();
    void getResourcesFolder();
    bool retryRead();

    QString resourcesFolderPath;
    QString wizardFilePath;
    QDir workingDir;
    QDir resourcesDir;
    QDomDocument wizardDocument;
    QDomElement wizardRoot;
    bool wizardFileFound = false;
};
