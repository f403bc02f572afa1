/*
 * Declares a settings reader whose data and accessors are all static, so callers go through the
 * class name and an instance holds nothing of its own. The public constants give the group and
 * element names under which each setting sits in the XML file, the built-in default text for each
 * setting, and the accepted range of the vote polling cycle. Typed accessors turn an element's
 * text into a bool, number or host string, while the *Str accessors hand back the stored text with
 * the default filled in. Two private static pointers hold objects of the types that the public
 * setters take.
 */
#pragma once

#include <QDir>
#include <QObject>
#include <QString>

#include <atomic>

// Only pointers and references to these three types appear below, so forward declarations are
// enough.
class QXmlStreamWriter;
class TallyoSettings;
class TallyoVariables;

// The installation-wide settings file ./Resources/global_config.xml: its
// layout, its creation with defaults, the absorption of poll_config.xml, the
// rewrite on a new build, and one accessor per setting. Every lookup reads
// the file anew, so hand edits count at once.
class clsGlobalSettingsXml : public QObject
{
    Q_OBJECT
public:
    // Everything below is static, so constructing one only yields a QObject, parented when parent
    // is given.
    explicit clsGlobalSettingsXml(QObject *parent = nullptr);

    // Set once the first lookup of the run has made its one-time check.
    static std::atomic<bool> bGlobalConfigXmlFileUpdated;

    static const QString setting_FilePath;
    static const QString setting_oldFilePath;
    // Group element names: each accessor passes one of these as the group argument of getNodeValue
    // or getNodeValueOnly.
    static const QString setting_Group_Root;
    static const QString setting_Group_BuildNumber;
    static const QString setting_Group_NIMBO;
    static const QString setting_Group_SettingsAndPreferences;
    static const QString setting_Group_Polling;
    static const QString setting_Group_SeedConfig;
    static const QString setting_Group_MessageAlerts;
    static const QString setting_Group_LmsIntegration;
    static const QString setting_Group_CanvasID;
    static const QString setting_Group_InstructorRegistration;
    // Inclusive bounds on the stored cycle. getNimboVotePollingCycle keeps a value only when it
    // parses as a base-10 unsigned number within them, so 500 and 60000 are kept, while 499,
    // 60001, non-numeric text and the "-1" for a missing element all give 2000.
    static const unsigned long NIMBO_Minimum_VotePollingCycle = 500;
    static const unsigned long NIMBO_Maximum_VotePollingCycle = 60000;

    // Element names within a group; a lookup needs both, e.g. setting_Group_NIMBO with
    // setting_Group_NIMBO_Enabled for isNimboEnabled. The D2L and Canvas key elements have no
    // constant here, because their accessors spell those names inline.
    static const QString setting_Group_NIMBO_Enabled;
    static const QString setting_Group_NIMBO_WebserverIsSecure_NodeName;
    static const QString setting_Group_NIMBO_WebserverEndpoint_NodeName;
    static const QString setting_Group_NIMBO_VotePollingCycle_NodeName;
    static const QString setting_Group_NIMBO_SearchServerIsSecure_NodeName;
    static const QString setting_Group_NIMBO_SearchServerEndpoint_NodeName;
    static const QString setting_Group_NIMBO_RegistrationServerIsSecure_NodeName;
    static const QString setting_Group_NIMBO_RegistrationServerEndpoint_NodeName;
    static const QString setting_Group_NIMBO_RegistrationSearchToken_NodeName;
    static const QString DefaultNIMBORegistrationSearchTokenValue;
    static const QString setting_Group_NIMBO_InstructorRegistrationServerIsSecure_NodeName;
    static const QString setting_Group_NIMBO_InstructorRegistrationServerEndpoint_NodeName;
    static const QString setting_Group_NIMBO_Heartbeat_Disabled_NodeName;
    static const QString setting_Group_NIMBO_ShowBlockedStudent;
    static const QString setting_Group_SettingsAndPreferences_CheckFreqInUse_NodeName;
    static const QString setting_Group_Polling_MultipleChoiceOnly_NodeName;
    static const QString setting_Group_Polling_NimboMobileTab_NodeName;
    static const QString setting_Group_SeedConfig_UseSeedData;
    static const QString setting_Group_SeedConfig_CMS;
    static const QString setting_Group_SeedConfig_FrequencyAlert;
    static const QString setting_Group_SeedConfig_WebCode;
    static const QString setting_Group_MessageAlerts_DisableAll;
    static const QString setting_Group_MessageAlerts_showLMSSyncScoresWarningAlert;
    static const QString setting_Group_MessageAlerts_showGBRosterNotFoundAlert;
    static const QString setting_Group_MessageAlerts_showGBSettingAlert;
    static const QString setting_Group_MessageAlerts_showSettingsRosterNotFoundAlert;
    static const QString setting_Group_LmsIntegration_GradeUpload_UploadTails;
    static const QString setting_Group_CanvasID_Fill_SISID;
    static const QString setting_Group_InstructorRegistration_LearnMoreHyperlink;

    // These are built-in texts, not parsed values. Each *Str accessor returns one of them when the
    // lookup gives "-1". getDefaultShowMultipleChoiceOnly, getDefaultShowNimboTab and
    // getDefaultCheckFreqInUse derive their bool from the matching text without opening the file.
    static const QString DefaultNIMBOEnabledValue;
    static const QString DefaultNIMBOWebserverIsSecureValue;
    static const QString DefaultNIMBOWebserverEndpointValue;
    static const QString DefaultNIMBOVotePollingCycleValue;
    static const QString DefaultNIMBOSearchServerIsSecureValue;
    static const QString DefaultNIMBOSearchServerEndpointValue;
    static const QString DefaultNIMBORegistrationServerIsSecureValue;
    static const QString DefaultNIMBORegistrationServerEndpointValue;
    static const QString DefaultInstructorRegistrationServerIsSecureValue;
    static const QString DefaultInstructorRegistrationServerEndpointValue;
    static const QString DefaultSettingsAndPreferencesCheckFreqInUseValue;
    static const QString DefaultPollingMultipleChoiceOnlyValue;
    static const QString DefaultPollingNimboMobileTabValue;
    static const QString DefaultSeedConfigUseSeedData;
    static const QString DefaultSeedConfigCMS;
    static const QString DefaultSeedConfigFrequencyAlert;
    static const QString DefaultSeedConfigWebCode;
    static const QString DefaultMessageAlertsDisableAll;
    static const QString DefaultMessageAlertShowLMSSyncScoresWarningAlert;
    static const QString DefaultMessageAlertsShowGBRosterNotFoundAlert;
    static const QString DefaultMessageAlertsShowGBSettingAlert;
    static const QString DefaultMessageAlertsShowSettingsRosterNotFoundAlert;
    // These play the same role as the Default* texts above, for the upload-tails, SIS ID fill and
    // learn-more link settings.
    static const QString setting_Group_LmsIntegration_GradeUpload_UploadTails_DefaultValue;
    static const QString setting_Group_CanvasID_Fill_SISID_DefaultValue;
    static const QString setting_Group_InstructorRegistration_LearnMoreHyperlink_DefaultValue;

    static const QString NIMBOSearchServerIsSecureComment;
    static const QString NIMBORegistrationServerIsSecureComment;
    static const QString InstructorRegistrationServerIsSecureComment;
    static const QString NIMBOSearchServerEndpointComment;
    static const QString NIMBORegistrationServerEndpointComment;
    static const QString InstructorRegistrationServerEndpointComment;

    // --- the file ---
    // The element's text; "-1" without file or group. The first call of a
    // run creates, merges or upgrades the file.
    static QString getNodeValue(QString group, QString element);
    // As getNodeValue, but "-1" also for a missing element, and it never
    // touches the file.
    static QString getNodeValueOnly(QString group, QString element);
    static QString getElementText(QString name);
    static QString getBuildNumberStr();
    static void createDefaultGlobalSettingsXmlFile();
    static void mergePollConfigAndGlobalSettingsXmlFile();
    static void updateGlobalSettingsXmlFileIfNecessary();
    static bool createResourcesFolderStructure(QDir base, QDir resources);
    static void renameFileWithPrefixX(QString path);
    static bool fileExists();
    static void setTallyoSettings(TallyoSettings *settings);
    static TallyoSettings *getTallyoSettings();
    static void setClickerVariables(TallyoVariables *variables);
    static QString getStringBuildNumber();
    static int getIntBuildNumber();
    static bool getGradeUploadUseSessionDateAsName() { return false; }
    static void setNodeValue(QString, QString, QString) {}
    static bool appendAdditionalNimboElements(QXmlStreamWriter &) { return true; }
    static bool appendAdditionalSandPElements(QXmlStreamWriter &) { return true; }
    static bool appendAdditionalPollElements(QXmlStreamWriter &) { return true; }
    static bool appendAdditionalSeedDataElements(QXmlStreamWriter &) { return true; }
    static bool appendAdditionalMessageAlertsElements(QXmlStreamWriter &) { return true; }
    static bool appendAdditionalLmsIntegrationElements(QXmlStreamWriter &) { return true; }
    static bool appendAdditionalCanvasIDElements(QXmlStreamWriter &) { return true; }

    // --- typed accessors ---
    static bool isNimboEnabled();
    // Each *IsSecure accessor is true only when the stored text, trimmed and compared without
    // regard to case, is TRUE. A missing file or element ("-1"), an empty element, "yes" and "1"
    // all give false.
    static bool getIsNimboServerSecure();
    // Host accessors give an empty string when the stored text trims to "-1"; otherwise they
    // return the text as stored, blanks included.
    static QString getNimboWsHost();
    static bool getIsNimboSearchServerSecure();
    static QString getNimboSearchServerHost();
    static bool getIsNimboRegistrationServerSecure();
    static QString getNimboRegistrationServerHost();
    // The registration search's authentication token: registrationToken of the
    // NIMBO group, or the built-in value when the element is missing or blank.
    static QString getNimboRegistrationSearchToken();
    // The Desire2Learn application ID and key issued for this application
    // (LmsIntegration/d2lApplicationID and d2lApplicationKey); empty when not set.
    static QString getD2LApplicationID();
    static QString getD2LApplicationKey();
    // The Canvas log-in's OAuth2 client ID and secret (LmsIntegration/
    // canvasClientId and canvasClientSecret), or the built-in pair when the
    // element is missing or blank. A connection's own keys come first.
    static QString getCanvasClientId();
    static QString getCanvasClientSecret();
    static const QString DefaultCanvasClientId;
    static const QString DefaultCanvasClientSecret;
    static bool getIsInstructorRegistrationServerSecure();
    static QString getInstructorRegistrationServerHost();
    static unsigned long getNimboVotePollingCycle();
    static bool isHeartbeatDisabled();
    // This accessor is true unless the element reads FALSE, so a missing element or file means
    // blocked students are shown.
    static bool getNimboShowBlockedStudent();
    static bool getCheckFreqInUse();
    static bool getShowMultipleChoiceOnly();
    static bool getShowNimboTab();
    static bool isSeedDataEnabled();
    static unsigned int getSeedLmsType();
    static unsigned int getSeedShowFrequencyAlert();
    static QString getSeedWebCode();
    static bool getGradeUploadUploadTails();
    static bool getCanvasIDFillSISID();
    static bool getDisableAllMessageAlerts();
    // These alert accessors, and the sync-scores one below, are false whenever DisableAll reads
    // TRUE. Otherwise they are true unless their own element reads FALSE.
    static bool getShowGBRosterNotFoundAlert();
    static bool getShowGBSettingAlert();
    static bool getShowSettingRosterNotFoundAlert();
    static bool getShowSyncLmsScoresMessageAlert();

    // --- built-in defaults, without the file ---
    static bool getDefaultShowMultipleChoiceOnly();
    static bool getDefaultShowNimboTab();
    static bool getDefaultCheckFreqInUse();

    // --- stored text, or the built-in default when missing ---
    static QString getNimboEnabledStr();
    // Unlike the typed accessors, these read through getNodeValueOnly. Only the exact "-1" is
    // replaced by the default, so an empty or blank element comes back unchanged.
    static QString getNimboWebserverIsSecureStr();
    static QString getNimboWebserverEndpointStr();
    static QString getNimboVotePollingCycleStr();
    static QString getNimboSearchServerIsSecureStr();
    static QString getNimboSearchServerEndpointStr();
    static QString getNimboRegistrationServerIsSecureStr();
    static QString getNimboRegistrationServerEndpointStr();
    static QString getInstructorRegistrationServerIsSecureStr();
    static QString getInstructorRegistrationServerEndpointStr();
    static QString getSandPCheckFreqInUseStr();
    static QString getPollMcOnlyStr();
    static QString getPollMobileTabStr();
    static QString getSeedDataUseSeedDataStr();
    static QString getSeedDataCMSStr();
    static QString getSeedDataFrequencyAlertStr();
    static QString getSeedDataWebCodeStr();
    static QString getMessageAlertsDisableAllStr();
    // Unlike the others in this group, this one also replaces an empty stored text with the
    // default, though text made only of blanks is kept.
    static QString getMessageAlertsShowLMSSyncWarningAlertStr();
    static QString getMessageAlertsShowGBRosterNotFoundAlertStr();
    static QString getMessageAlertsShowGBSettingAlertStr();
    static QString getMessageAlertsShowSettingsRosterNotFoundAlertStr();
    static QString getLmsIntegrationGradeUploadTailsStr();
    static QString getCanvasIDFillSISIDStr();
    static QString getInstructorRegistrationLearnMoreHyperlinkStr();

private:
    static void oneTimeCheck();
    // Private and static, so there is one pointer of each type for the whole process, and outside
    // code reaches them only through the class's public members.
    static TallyoSettings *m_settings;
    static TallyoVariables *m_TallyoVariables;
};
