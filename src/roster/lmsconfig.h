#pragma once

#include "adminwizardconfig.h"

#include <QDir>
#include <QList>
#include <QDomDocument>
#include <QDomElement>
#include <QObject>
#include <QString>
#include <QStringList>

// The administrator's LMS configuration, Resources/LMS_Wizard.xml in the
// working folder. The system never creates that file; it reads it when present.
class LMSConfig : public QObject
{
    Q_OBJECT
public:
    // Makes the working folder the current folder and reads LMS_Wizard.xml
    // when it exists; then Config.xml's ShowSavePasswordOption follows the
    // preset's HideShowSavePasswordOption. The folder argument is not used.
    explicit LMSConfig(QString folder = QStringLiteral("./"), QObject *parent = nullptr);

    static const QString Wizard_CMS_Tg;
    static const QString Wizard_CMS_Info_Tg;
    static const QString Wizard_AutoLogin_Tg;
    static const QString Wizard_HideShowPasswordOption_Tg;
    static const QString Wizard_Key_Tg;
    static const QString Wizard_Type_Tg;
    static const QString Wizard_Admin_SSO_Tg;
    static const QString Wizard_Desc_Tg;
    static const QString Wizard_Username_Tg;
    static const QString Wizard_Password_Tg;
    static const QString Wizard_URL_Tg;
    static const QString Wizard_Inst_SSO_Tg;
    static const QString Wizard_D2L_Userid_Tg;
    static const QString Wizard_D2L_UserKey_Tg;
    static const QString Wizard_ShowSetupWarning_Tg;
    static const QString Wizard_DeveloperKeyCanvas_Tg;
    static const QString Wizard_DeveloperSecretCanvas_Tg;
    static const QString Wizard_UseCustomKeysCanvas_Tg;
    static const QString Wizard_DownloadCanvasUsername_Tg;
    static const QString Wizard_Canvas_UploadScoresToSection;
    static const QString Wizard_DownloadD2LUsername_Tg;
    static const QString Wizard_UploadUnAvailableScoreAsZero_Tg;
    static const QString Wizard_D2L_ApplicationID_Tg;
    static const QString Wizard_D2L_ApplicationKey_Tg;
    static const QString Wizard_D2L_UseCustomKeySet_Tg;
    static const QString Wizard_D2L_FirstNameDisplayIndex_Tg;
    static const QString Wizard_D2L_LastNameDisplayIndex_Tg;
    static const QString Wizard_D2L_ForceAPIVersion_Tg;
    static const QString Config_CourseOffering_TG;
    static const QString Config_PublishedCourse_TG;
    static const QString Config_ShowPasswordSave_TG;
    static const QString Config_CourseOfferingCaption_TG;
    static const QString LmsWizardFIleName;
    static const QString ConfigFileName;

    // Whether LMS_Wizard.xml exists now; remembered for the other operations.
    bool doesFileExist();
    void readXmlFile();
    // Writes the object's copy of LMS_Wizard.xml atomically, owner-only;
    // false when it was not written, also when the file on disk was not
    // read whole (the administrator's file is never replaced by a part).
    bool saveXmlFile();

    // The first CMS element's Type: one of the five LMS words when it is one
    // (trimmed, any case), else the text as stored.
    QString getLmsType();
    // The first CMS element's attribute; empty without file or element.
    QString getAttributeValue(const QString &name);
    // The attribute of every CMS element, trimmed, where it is not empty.
    QStringList getAttributeValueList(const QString &name);
    QStringList getLmsDescriptionList();

    // Replaces the list with every connection that has a Type, in file order.
    void getAdminWizardConfig(QList<AdminWizardConfig> &list);
    // The first CmsInfo element's AutoLogin flag; false without the file.
    bool getAutoLogin();
    // Writes AutoLogin of the first CmsInfo element and saves the file;
    // false when nothing was written.
    bool setAutoLogin(bool on);
    bool getHideShowSavePasswordOption();

    // Sets the attribute (name and value trimmed) of the connection at that
    // index and saves the file; false when nothing was written (no file, an
    // index past the connections, or a failed write).
    bool setAttributeValue(const QString &name, const QString &value, unsigned int index);
    bool setShowSetupWarning(bool on, unsigned int index);
    // The credential setters store the text's Base64; empty text stores an
    // empty attribute. Each returns whether LMS_Wizard.xml was written.
    bool setUsername(const QString &text, unsigned int index);
    bool setPassword(const QString &text, unsigned int index);
    bool setAdminSsoKey(const QString &text, unsigned int index);
    bool setInstructorSSO(const QString &text, unsigned int index);
    bool setD2LuserID(const QString &userId, unsigned int index);
    bool setD2LUserKey(const QString &userKey, unsigned int index);

    // The attribute of Config.xml's document element, read afresh; empty
    // without file or attribute.
    QString config_GetAttributeValue(const QString &name);
    // Sets the attribute and rewrites Config.xml; a file that is missing or
    // does not parse is left as it is (false).
    bool config_setAttributeValue(const QString &name, const QString &value);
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
    // ShowSavePasswordOption is "TRUE" (trimmed, any case).
    bool config_GetShowSavePasswordOptionSetting();
    // CourseOfferingCaption, trimmed; "Course Offering" when it is empty.
    QString config_getCourseOfferingCaption();

    // Standard Base64 (with "=" padding) of the text's UTF-8 bytes.
    static QString base64_Encode(const QString &text);
    // Skips every character outside the Base64 alphabet and reads the decoded
    // bytes up to the first zero byte as UTF-8; never fails.
    static QString base64_Decode(const QString &text);

private:
    void getResourcesFolder();
    bool retryRead();
    QString configFilePath() const;
    // The document as UTF-8 text, one space of indentation per level.
    static QByteArray serialised(const QDomDocument &document);

    QString resourcesFolderPath;
    QString wizardFilePath;
    QDir workingDir;
    QDir resourcesDir;
    QDomDocument wizardDocument;
    QDomElement wizardRoot;
    bool wizardFileFound = false;
    // The last read parsed the whole file; only then may it be written back.
    bool wizardReadWhole = false;
};
