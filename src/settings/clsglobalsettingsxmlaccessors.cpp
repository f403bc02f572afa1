/*
 * Converts the text of the settings file into the values the program uses, with one accessor per
 * setting and a few file-local helpers that fix the parsing rules. Flag accessors read through
 * getNodeValue and pass the text to isTrueFlag or isFalseWord, and host accessors go through
 * hostRule. The *Str accessors go through storedOrDefault, which fills in the built-in text. The
 * message-alert accessors share alertRule, which lets the DisableAll element override each alert.
 * Nothing is cached: every call does its own lookup, so results follow the file as it stands at
 * that moment.
 */
#include "clsglobalsettingsxml.h"

#include "roster/lmsmanagement.h"

namespace {
using Cls = clsGlobalSettingsXml;

// Blanks and case are ignored, so " True " is true, while "1", "yes", "-1" and empty text are
// false.
bool isTrueFlag(const QString &text)
{
    return text.trimmed().toUpper() == QLatin1String("TRUE");
}

// Only the word FALSE counts, in any case and with surrounding blanks. Callers negate the result,
// so anything else, "-1" included, means yes.
bool isFalseWord(const QString &text)
{
    return text.trimmed().toUpper() == QLatin1String("FALSE");
}

// The "-1" test uses the trimmed text, but a kept result retains the stored blanks: " -1 " gives
// an empty string, while " host " stays " host ".
QString hostRule(const QString &text)
{
    return text.trimmed() == QLatin1String("-1") ? QString() : text;
}

// Only the exact "-1" the lookup reports is swapped for defaultText; a stored empty or blank
// string is returned unchanged.
QString storedOrDefault(const QString &group, const QString &element, const QString &defaultText)
{
    const QString text = Cls::getNodeValueOnly(group, element);
    return text == QLatin1String("-1") ? defaultText : text;
}

// Each call makes two lookups, DisableAll first. When DisableAll reads TRUE every alert is off,
// whatever its own element says; otherwise only an explicit FALSE hides the alert.
bool alertRule(const QString &element)
{
    if (Cls::getDisableAllMessageAlerts())
        return false;
    return !isFalseWord(Cls::getNodeValue(Cls::setting_Group_MessageAlerts, element));
}
} // namespace

bool clsGlobalSettingsXml::isNimboEnabled()
{
    return isTrueFlag(getNodeValue(setting_Group_NIMBO, setting_Group_NIMBO_Enabled));
}

bool clsGlobalSettingsXml::getIsNimboServerSecure()
{
    return isTrueFlag(getNodeValue(setting_Group_NIMBO, setting_Group_NIMBO_WebserverIsSecure_NodeName));
}

QString clsGlobalSettingsXml::getNimboWsHost()
{
    return hostRule(getNodeValue(setting_Group_NIMBO, setting_Group_NIMBO_WebserverEndpoint_NodeName));
}

bool clsGlobalSettingsXml::getIsNimboSearchServerSecure()
{
    return isTrueFlag(getNodeValue(setting_Group_NIMBO, setting_Group_NIMBO_SearchServerIsSecure_NodeName));
}

QString clsGlobalSettingsXml::getNimboSearchServerHost()
{
    return hostRule(getNodeValue(setting_Group_NIMBO, setting_Group_NIMBO_SearchServerEndpoint_NodeName));
}

bool clsGlobalSettingsXml::getIsNimboRegistrationServerSecure()
{
    return isTrueFlag(getNodeValue(setting_Group_NIMBO, setting_Group_NIMBO_RegistrationServerIsSecure_NodeName));
}

QString clsGlobalSettingsXml::getNimboRegistrationServerHost()
{
    return hostRule(getNodeValue(setting_Group_NIMBO, setting_Group_NIMBO_RegistrationServerEndpoint_NodeName));
}

QString clsGlobalSettingsXml::getNimboRegistrationSearchToken()
{
    // getNodeValue, unlike getNodeValueOnly, writes no debug dump of the group holding the token.
    const QString text = getNodeValue(setting_Group_NIMBO, setting_Group_NIMBO_RegistrationSearchToken_NodeName);
    // Blank text counts as unset here, and a kept value is returned trimmed, so " abc " gives
    // "abc".
    if (text == QLatin1String("-1") || text.trimmed().isEmpty())
        return DefaultNIMBORegistrationSearchTokenValue;
    return text.trimmed();
}

bool clsGlobalSettingsXml::getIsInstructorRegistrationServerSecure()
{
    return isTrueFlag(
        getNodeValue(setting_Group_NIMBO, setting_Group_NIMBO_InstructorRegistrationServerIsSecure_NodeName));
}

QString clsGlobalSettingsXml::getInstructorRegistrationServerHost()
{
    return hostRule(
        getNodeValue(setting_Group_NIMBO, setting_Group_NIMBO_InstructorRegistrationServerEndpoint_NodeName));
}

unsigned long clsGlobalSettingsXml::getNimboVotePollingCycle()
{
    bool ok = false;
    const unsigned long cycle =
        getNodeValue(setting_Group_NIMBO, setting_Group_NIMBO_VotePollingCycle_NodeName).toULong(&ok, 10);
    // A failed parse sets ok to false, so "-1" and non-numeric text fall through. The 2000 is a
    // literal rather than DefaultNIMBOVotePollingCycleValue, so editing that default does not
    // change this fallback.
    if (ok && cycle >= NIMBO_Minimum_VotePollingCycle && cycle <= NIMBO_Maximum_VotePollingCycle)
        return cycle;
    return 2000;
}

bool clsGlobalSettingsXml::isHeartbeatDisabled()
{
    return isFalseWord(getNodeValue(setting_Group_NIMBO, setting_Group_NIMBO_Heartbeat_Disabled_NodeName));
}

bool clsGlobalSettingsXml::getNimboShowBlockedStudent()
{
    return !isFalseWord(getNodeValue(setting_Group_NIMBO, setting_Group_NIMBO_ShowBlockedStudent));
}

bool clsGlobalSettingsXml::getCheckFreqInUse()
{
    return isTrueFlag(
        getNodeValue(setting_Group_SettingsAndPreferences, setting_Group_SettingsAndPreferences_CheckFreqInUse_NodeName));
}

bool clsGlobalSettingsXml::getShowMultipleChoiceOnly()
{
    return isTrueFlag(getNodeValue(setting_Group_Polling, setting_Group_Polling_MultipleChoiceOnly_NodeName));
}

bool clsGlobalSettingsXml::getShowNimboTab()
{
    return isTrueFlag(getNodeValue(setting_Group_Polling, setting_Group_Polling_NimboMobileTab_NodeName));
}

bool clsGlobalSettingsXml::isSeedDataEnabled()
{
    return isTrueFlag(getNodeValue(setting_Group_SeedConfig, setting_Group_SeedConfig_UseSeedData));
}

unsigned int clsGlobalSettingsXml::getSeedLmsType()
{
    // This value is taken before the lookup because three paths return it: blank text, any
    // unlisted name, and the "-1" for a missing element.
    const unsigned int fallback = LMSManagement::computeType(QStringLiteral("General"));
    const QString text = getNodeValue(setting_Group_SeedConfig, setting_Group_SeedConfig_CMS).trimmed().toUpper();
    if (text.isEmpty())
        return fallback;
    // The names are matched exactly against the trimmed, upper-cased text: " canvas " gives 4 and
    // "Moodle" gives 6, while any name not listed takes the fallback.
    static const QList<QPair<QString, unsigned int>> names{
        {QStringLiteral("BB"), 3},     {QStringLiteral("CANVAS"), 4}, {QStringLiteral("D2L"), 5},
        {QStringLiteral("MOODLE"), 6}, {QStringLiteral("SAKAI"), 7},  {QStringLiteral("ANGEL"), 2}};
    for (const auto &name : names) {
        if (text == name.first)
            return name.second;
    }
    return fallback;
}

unsigned int clsGlobalSettingsXml::getSeedShowFrequencyAlert()
{
    const QString stored = getNodeValue(setting_Group_SeedConfig, setting_Group_SeedConfig_FrequencyAlert);
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return 0;
    // Named modes are matched after trimming and upper-casing: enmNotAtAll gives 4, enmFor5Seconds
    // 3, enmFor15Seconds 2 and enmFor30Seconds 1. Any other name starting with enm gives 0.
    if (stored.startsWith(QLatin1String("enm"), Qt::CaseInsensitive)) {
        const QString upper = text.toUpper();
        if (upper == QLatin1String("ENMNOTATALL"))
            return 4;
        if (upper == QLatin1String("ENMFOR5SECONDS"))
            return 3;
        if (upper == QLatin1String("ENMFOR15SECONDS"))
            return 2;
        if (upper == QLatin1String("ENMFOR30SECONDS"))
            return 1;
        return 0;
    }
    // Bare digits 1 to 4 are returned as their own value, so " 3 " gives 3. The texts "0", "5",
    // "03" and "-1" match none of them and give 0.
    for (const char *mode : {"4", "1", "2", "3"}) {
        if (text == QLatin1String(mode))
            return text.toUInt(nullptr, 10);
    }
    return 0;
}

QString clsGlobalSettingsXml::getSeedWebCode()
{
    const QString text = getNodeValue(setting_Group_SeedConfig, setting_Group_SeedConfig_WebCode);
    // Blank text becomes an empty string; any other text is returned with its blanks kept.
    return text.trimmed().isEmpty() ? QString() : text;
}

bool clsGlobalSettingsXml::getGradeUploadUploadTails()
{
    return isTrueFlag(getNodeValue(setting_Group_LmsIntegration, setting_Group_LmsIntegration_GradeUpload_UploadTails));
}

QString clsGlobalSettingsXml::getD2LApplicationID()
{
    const QString text = getNodeValue(setting_Group_LmsIntegration, QStringLiteral("d2lApplicationID"));
    // There is no built-in value here: "-1" gives an empty string, and so does blank text, because
    // it trims to empty.
    return text == QLatin1String("-1") ? QString() : text.trimmed();
}

QString clsGlobalSettingsXml::getD2LApplicationKey()
{
    // getNodeValue writes no debug dump of the group holding the key.
    const QString text = getNodeValue(setting_Group_LmsIntegration, QStringLiteral("d2lApplicationKey"));
    return text == QLatin1String("-1") ? QString() : text.trimmed();
}

const QString clsGlobalSettingsXml::DefaultCanvasClientId = QStringLiteral("529386421759806");
const QString clsGlobalSettingsXml::DefaultCanvasClientSecret =
    QStringLiteral("T8cWfJ2mHs5qZbN7vRk4XyPd9GuLa3EoWe6hYt1SnMq8FjBr2VxKc5UpDz7gAi0Q");

QString clsGlobalSettingsXml::getCanvasClientId()
{
    const QString text = getNodeValue(setting_Group_LmsIntegration, QStringLiteral("canvasClientId"));
    // A stored value wins only when it has non-blank text, and it comes back trimmed.
    return text == QLatin1String("-1") || text.trimmed().isEmpty() ? DefaultCanvasClientId : text.trimmed();
}

QString clsGlobalSettingsXml::getCanvasClientSecret()
{
    // getNodeValue writes no debug dump of the group holding the secret.
    const QString text = getNodeValue(setting_Group_LmsIntegration, QStringLiteral("canvasClientSecret"));
    return text == QLatin1String("-1") || text.trimmed().isEmpty() ? DefaultCanvasClientSecret : text.trimmed();
}

bool clsGlobalSettingsXml::getCanvasIDFillSISID()
{
    return isTrueFlag(getNodeValue(setting_Group_CanvasID, setting_Group_CanvasID_Fill_SISID));
}

bool clsGlobalSettingsXml::getDisableAllMessageAlerts()
{
    // This goes through isTrueFlag, so only TRUE disables alerts; alertRule depends on that.
    return isTrueFlag(getNodeValue(setting_Group_MessageAlerts, setting_Group_MessageAlerts_DisableAll));
}

bool clsGlobalSettingsXml::getShowGBRosterNotFoundAlert()
{
    return alertRule(setting_Group_MessageAlerts_showGBRosterNotFoundAlert);
}

bool clsGlobalSettingsXml::getShowGBSettingAlert()
{
    return alertRule(setting_Group_MessageAlerts_showGBSettingAlert);
}

bool clsGlobalSettingsXml::getShowSettingRosterNotFoundAlert()
{
    return alertRule(setting_Group_MessageAlerts_showSettingsRosterNotFoundAlert);
}

bool clsGlobalSettingsXml::getShowSyncLmsScoresMessageAlert()
{
    return alertRule(setting_Group_MessageAlerts_showLMSSyncScoresWarningAlert);
}

bool clsGlobalSettingsXml::getDefaultShowMultipleChoiceOnly()
{
    // This compares the constant upper-cased but untrimmed, unlike isTrueFlag. It never reads the
    // file, so it reports the built-in default even when the file holds another value.
    return DefaultPollingMultipleChoiceOnlyValue.toUpper() == QLatin1String("TRUE");
}

bool clsGlobalSettingsXml::getDefaultShowNimboTab()
{
    return DefaultPollingNimboMobileTabValue.toUpper() == QLatin1String("TRUE");
}

bool clsGlobalSettingsXml::getDefaultCheckFreqInUse()
{
    return DefaultSettingsAndPreferencesCheckFreqInUseValue.toUpper() == QLatin1String("TRUE");
}

QString clsGlobalSettingsXml::getNimboEnabledStr()
{
    return storedOrDefault(setting_Group_NIMBO, setting_Group_NIMBO_Enabled, DefaultNIMBOEnabledValue);
}

QString clsGlobalSettingsXml::getNimboWebserverIsSecureStr()
{
    return storedOrDefault(setting_Group_NIMBO, setting_Group_NIMBO_WebserverIsSecure_NodeName,
                           DefaultNIMBOWebserverIsSecureValue);
}

QString clsGlobalSettingsXml::getNimboWebserverEndpointStr()
{
    return storedOrDefault(setting_Group_NIMBO, setting_Group_NIMBO_WebserverEndpoint_NodeName,
                           DefaultNIMBOWebserverEndpointValue);
}

QString clsGlobalSettingsXml::getNimboVotePollingCycleStr()
{
    return storedOrDefault(setting_Group_NIMBO, setting_Group_NIMBO_VotePollingCycle_NodeName,
                           DefaultNIMBOVotePollingCycleValue);
}

QString clsGlobalSettingsXml::getNimboSearchServerIsSecureStr()
{
    return storedOrDefault(setting_Group_NIMBO, setting_Group_NIMBO_SearchServerIsSecure_NodeName,
                           DefaultNIMBOSearchServerIsSecureValue);
}

QString clsGlobalSettingsXml::getNimboSearchServerEndpointStr()
{
    return storedOrDefault(setting_Group_NIMBO, setting_Group_NIMBO_SearchServerEndpoint_NodeName,
                           DefaultNIMBOSearchServerEndpointValue);
}

QString clsGlobalSettingsXml::getNimboRegistrationServerIsSecureStr()
{
    return storedOrDefault(setting_Group_NIMBO, setting_Group_NIMBO_RegistrationServerIsSecure_NodeName,
                           DefaultNIMBORegistrationServerIsSecureValue);
}

QString clsGlobalSettingsXml::getNimboRegistrationServerEndpointStr()
{
    return storedOrDefault(setting_Group_NIMBO, setting_Group_NIMBO_RegistrationServerEndpoint_NodeName,
                           DefaultNIMBORegistrationServerEndpointValue);
}

QString clsGlobalSettingsXml::getInstructorRegistrationServerIsSecureStr()
{
    return storedOrDefault(setting_Group_NIMBO, setting_Group_NIMBO_InstructorRegistrationServerIsSecure_NodeName,
                           DefaultInstructorRegistrationServerIsSecureValue);
}

QString clsGlobalSettingsXml::getInstructorRegistrationServerEndpointStr()
{
    return storedOrDefault(setting_Group_NIMBO, setting_Group_NIMBO_InstructorRegistrationServerEndpoint_NodeName,
                           DefaultInstructorRegistrationServerEndpointValue);
}

QString clsGlobalSettingsXml::getSandPCheckFreqInUseStr()
{
    return storedOrDefault(setting_Group_SettingsAndPreferences,
                           setting_Group_SettingsAndPreferences_CheckFreqInUse_NodeName,
                           DefaultSettingsAndPreferencesCheckFreqInUseValue);
}

QString clsGlobalSettingsXml::getPollMcOnlyStr()
{
    return storedOrDefault(setting_Group_Polling, setting_Group_Polling_MultipleChoiceOnly_NodeName,
                           DefaultPollingMultipleChoiceOnlyValue);
}

QString clsGlobalSettingsXml::getPollMobileTabStr()
{
    return storedOrDefault(setting_Group_Polling, setting_Group_Polling_NimboMobileTab_NodeName,
                           DefaultPollingNimboMobileTabValue);
}

QString clsGlobalSettingsXml::getSeedDataUseSeedDataStr()
{
    return storedOrDefault(setting_Group_SeedConfig, setting_Group_SeedConfig_UseSeedData, DefaultSeedConfigUseSeedData);
}

QString clsGlobalSettingsXml::getSeedDataCMSStr()
{
    return storedOrDefault(setting_Group_SeedConfig, setting_Group_SeedConfig_CMS, DefaultSeedConfigCMS);
}

QString clsGlobalSettingsXml::getSeedDataFrequencyAlertStr()
{
    return storedOrDefault(setting_Group_SeedConfig, setting_Group_SeedConfig_FrequencyAlert,
                           DefaultSeedConfigFrequencyAlert);
}

QString clsGlobalSettingsXml::getSeedDataWebCodeStr()
{
    return storedOrDefault(setting_Group_SeedConfig, setting_Group_SeedConfig_WebCode, DefaultSeedConfigWebCode);
}

QString clsGlobalSettingsXml::getMessageAlertsDisableAllStr()
{
    return storedOrDefault(setting_Group_MessageAlerts, setting_Group_MessageAlerts_DisableAll,
                           DefaultMessageAlertsDisableAll);
}

QString clsGlobalSettingsXml::getMessageAlertsShowLMSSyncWarningAlertStr()
{
    const QString text = storedOrDefault(setting_Group_MessageAlerts,
                                         setting_Group_MessageAlerts_showLMSSyncScoresWarningAlert,
                                         DefaultMessageAlertShowLMSSyncScoresWarningAlert);
    return text.isEmpty() ? DefaultMessageAlertShowLMSSyncScoresWarningAlert : text;
}

QString clsGlobalSettingsXml::getMessageAlertsShowGBRosterNotFoundAlertStr()
{
    return storedOrDefault(setting_Group_MessageAlerts, setting_Group_MessageAlerts_showGBRosterNotFoundAlert,
                           DefaultMessageAlertsShowGBRosterNotFoundAlert);
}

QString clsGlobalSettingsXml::getMessageAlertsShowGBSettingAlertStr()
{
    return storedOrDefault(setting_Group_MessageAlerts, setting_Group_MessageAlerts_showGBSettingAlert,
                           DefaultMessageAlertsShowGBSettingAlert);
}

QString clsGlobalSettingsXml::getMessageAlertsShowSettingsRosterNotFoundAlertStr()
{
    return storedOrDefault(setting_Group_MessageAlerts, setting_Group_MessageAlerts_showSettingsRosterNotFoundAlert,
                           DefaultMessageAlertsShowSettingsRosterNotFoundAlert);
}

QString clsGlobalSettingsXml::getLmsIntegrationGradeUploadTailsStr()
{
    return storedOrDefault(setting_Group_LmsIntegration, setting_Group_LmsIntegration_GradeUpload_UploadTails,
                           setting_Group_LmsIntegration_GradeUpload_UploadTails_DefaultValue);
}

QString clsGlobalSettingsXml::getCanvasIDFillSISIDStr()
{
    return storedOrDefault(setting_Group_CanvasID, setting_Group_CanvasID_Fill_SISID,
                           setting_Group_CanvasID_Fill_SISID_DefaultValue);
}

QString clsGlobalSettingsXml::getInstructorRegistrationLearnMoreHyperlinkStr()
{
    return storedOrDefault(setting_Group_InstructorRegistration, setting_Group_InstructorRegistration_LearnMoreHyperlink,
                           setting_Group_InstructorRegistration_LearnMoreHyperlink_DefaultValue);
}
