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

    static const QString ConfigFileName;
    static const QString Config_CourseOffering_TG;
    static const QString Config_PublishedCourse_TG;

    // The attribute of Config.xml's document element; empty without file or attribute.
    QString config_GetAttributeValue(const QString &name);
    // ShowCourseID's first "|" part is "TRUE" (trimmed, any case).
    bool config_GetShowCourseID();
    // ShowCourseID's second "|" part, trimmed; empty without one.
    QString config_GetCourseOfferingDelemiter();
    // The authentication web service's address: authWebServiceURL_D2L, trimmed.
    QString config_GetWebServicesURL();
    // The value that identifies the application to that service:
    // authWebServiceFromMAC_D2L, trimmed, or `fallback` when it is empty.
    QString config_GetWebServicesFromMAC(const QString &fallback);
    // ShowPublishedCoursesOnly is "TRUE" (trimmed, any case).
    bool config_GetPublishedCourseSetting();
    // CourseOfferingCaption, trimmed; "Course Offering" when it is empty.
    QString config_getCourseOfferingCaption();

    // Store the Desire2Learn user ID or key, Base64, on the connection at
    // `index` and rewrite LMS_Wizard.xml owner-only; false when it could not
    // be written or there is no such connection.
    bool setD2LuserID(const QString &userId, unsigned int index);
    bool setD2LUserKey(const QString &userKey, unsigned int index);

    // Standard Base64 (with "=" padding) of the text's UTF-8 bytes.
    static QString base64_Encode(const QString &text);
    // Skips every character outside the Base64 alphabet and reads the decoded
    // bytes up to the first zero byte as UTF-8; never fails.
    static QString base64_Decode(const QString &text);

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
