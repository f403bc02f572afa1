/*
 * Keeps Resources/global_config.xml in step with a fixed layout of groups, elements, defaults and
 * comments, and answers lookups by reading the file again on each call. The first getNodeValue
 * call runs oneTimeCheck exactly once per process. It creates the file when missing, merges the
 * old poll_config.xml when that is present, or rewrites the file when the stored build differs or
 * the file is not well-formed. Every rewrite keeps the stored texts, the administrator's own
 * elements and groups, and the poll options held in the static settings object. The file is
 * assembled in memory and written in one step with owner-only permissions. setTallyoSettings and
 * setClickerVariables should run before the first lookup, or poll values are skipped and the
 * default build number is used.
 */
#include "clsglobalsettingsxml.h"

#include "platform/atomicfilewriter.h"
#include "platform/checkedfilemove.h"
#include "platform/loghandlers.h"
#include "platform/workingfolder.h"
#include "platform/xmlsafetext.h"
#include "settings/fromqdomelement.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"

#include <QDateTime>
#include <QDomDocument>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QBuffer>
#include <QSet>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// The first caller's exchange returns false and runs the check. Every later caller, including one
// arriving while that check is still running, skips it and reads the file as it stands.
std::atomic<bool> clsGlobalSettingsXml::bGlobalConfigXmlFileUpdated{false};
// Static and possibly null. The poll helpers skip their work on null.
TallyoSettings *clsGlobalSettingsXml::m_settings = nullptr;
// Null means getStringBuildNumber falls back to TallyoVariables::defaultBuildNumber().
TallyoVariables *clsGlobalSettingsXml::m_TallyoVariables = nullptr;

namespace {
const QString kSecureComment = QStringLiteral("Set true if using https, set false if using http");
const QString kRestHost = QStringLiteral("api.nimbo.halvorn.com");
const QString kSearchHost = QStringLiteral("search.nimbo.halvorn.com");
const QString kRegistrationHost = QStringLiteral("registration.nimbo.halvorn.com");

// Builds the comment for an endpoint element from the server's description and its default host.
QString endpointComment(const QString &server, const QString &host)
{
    return QStringLiteral("Endpoint where Tallyo application should connect to %1, leaving this blank will make "
                          "Tallyo application connect to %2 server")
        .arg(server, host);
}
} // namespace

// Relative paths, resolved against the process's current directory. createResourcesFolderStructure
// makes the working folder current first.
const QString clsGlobalSettingsXml::setting_FilePath = QStringLiteral("./Resources/global_config.xml");
const QString clsGlobalSettingsXml::setting_oldFilePath = QStringLiteral("./Resources/poll_config.xml");
const QString clsGlobalSettingsXml::setting_Group_Root = QStringLiteral("Settings");
const QString clsGlobalSettingsXml::setting_Group_BuildNumber = QStringLiteral("Build");
const QString clsGlobalSettingsXml::setting_Group_NIMBO = QStringLiteral("NIMBO");
const QString clsGlobalSettingsXml::setting_Group_SettingsAndPreferences = QStringLiteral("SandP");
const QString clsGlobalSettingsXml::setting_Group_Polling = QStringLiteral("Poll");
const QString clsGlobalSettingsXml::setting_Group_SeedConfig = QStringLiteral("SeedData");
const QString clsGlobalSettingsXml::setting_Group_MessageAlerts = QStringLiteral("MessageAlerts");
const QString clsGlobalSettingsXml::setting_Group_LmsIntegration = QStringLiteral("LmsIntegration");
const QString clsGlobalSettingsXml::setting_Group_CanvasID = QStringLiteral("CanvasID");
const QString clsGlobalSettingsXml::setting_Group_InstructorRegistration = QStringLiteral("InstructorRegistration");

const QString clsGlobalSettingsXml::setting_Group_NIMBO_Enabled = QStringLiteral("enabled");
const QString clsGlobalSettingsXml::setting_Group_NIMBO_WebserverIsSecure_NodeName = QStringLiteral("wsSecure");
const QString clsGlobalSettingsXml::setting_Group_NIMBO_WebserverEndpoint_NodeName = QStringLiteral("wsHost");
const QString clsGlobalSettingsXml::setting_Group_NIMBO_VotePollingCycle_NodeName = QStringLiteral("votePollingCycle");
const QString clsGlobalSettingsXml::setting_Group_NIMBO_SearchServerIsSecure_NodeName = QStringLiteral("searchSecure");
const QString clsGlobalSettingsXml::setting_Group_NIMBO_SearchServerEndpoint_NodeName = QStringLiteral("searchHost");
const QString clsGlobalSettingsXml::setting_Group_NIMBO_RegistrationServerIsSecure_NodeName =
    QStringLiteral("registrationSecure");
const QString clsGlobalSettingsXml::setting_Group_NIMBO_RegistrationServerEndpoint_NodeName =
    QStringLiteral("registrationHost");
const QString clsGlobalSettingsXml::setting_Group_NIMBO_RegistrationSearchToken_NodeName =
    QStringLiteral("registrationToken");
const QString clsGlobalSettingsXml::DefaultNIMBORegistrationSearchTokenValue = QStringLiteral("Qw4TpZr8Vn2sYcKj");
const QString clsGlobalSettingsXml::setting_Group_NIMBO_InstructorRegistrationServerIsSecure_NodeName =
    QStringLiteral("instructorRegistrationSecure");
const QString clsGlobalSettingsXml::setting_Group_NIMBO_InstructorRegistrationServerEndpoint_NodeName =
    QStringLiteral("instructorRegistrationHost");
const QString clsGlobalSettingsXml::setting_Group_NIMBO_Heartbeat_Disabled_NodeName = QStringLiteral("heartbeat");
const QString clsGlobalSettingsXml::setting_Group_NIMBO_ShowBlockedStudent = QStringLiteral("showBlockedStudent");
const QString clsGlobalSettingsXml::setting_Group_SettingsAndPreferences_CheckFreqInUse_NodeName =
    QStringLiteral("checkFreqInUse");
const QString clsGlobalSettingsXml::setting_Group_Polling_MultipleChoiceOnly_NodeName = QStringLiteral("mcOnly");
const QString clsGlobalSettingsXml::setting_Group_Polling_NimboMobileTab_NodeName = QStringLiteral("mobileTab");
const QString clsGlobalSettingsXml::setting_Group_SeedConfig_UseSeedData = QStringLiteral("useSeedData");
const QString clsGlobalSettingsXml::setting_Group_SeedConfig_CMS = QStringLiteral("CMS");
const QString clsGlobalSettingsXml::setting_Group_SeedConfig_FrequencyAlert = QStringLiteral("frequencyAlert");
const QString clsGlobalSettingsXml::setting_Group_SeedConfig_WebCode = QStringLiteral("webCode");
const QString clsGlobalSettingsXml::setting_Group_MessageAlerts_DisableAll = QStringLiteral("disableAllMessageAlerts");
const QString clsGlobalSettingsXml::setting_Group_MessageAlerts_showLMSSyncScoresWarningAlert =
    QStringLiteral("showLMSSyncWarningAlert");
const QString clsGlobalSettingsXml::setting_Group_MessageAlerts_showGBRosterNotFoundAlert =
    QStringLiteral("showGBRosterNotFoundAlert");
const QString clsGlobalSettingsXml::setting_Group_MessageAlerts_showGBSettingAlert = QStringLiteral("showGBSettingAlert");
const QString clsGlobalSettingsXml::setting_Group_MessageAlerts_showSettingsRosterNotFoundAlert =
    QStringLiteral("showSettingsRosterNotFoundAlert");
const QString clsGlobalSettingsXml::setting_Group_LmsIntegration_GradeUpload_UploadTails =
    QStringLiteral("gradeUploadTails");
const QString clsGlobalSettingsXml::setting_Group_CanvasID_Fill_SISID = QStringLiteral("fillSISID");
const QString clsGlobalSettingsXml::setting_Group_InstructorRegistration_LearnMoreHyperlink =
    QStringLiteral("learnMoreHyperlink");

const QString clsGlobalSettingsXml::DefaultNIMBOEnabledValue = QStringLiteral("true");
const QString clsGlobalSettingsXml::DefaultNIMBOWebserverIsSecureValue = QStringLiteral("true");
const QString clsGlobalSettingsXml::DefaultNIMBOWebserverEndpointValue = kRestHost;
const QString clsGlobalSettingsXml::DefaultNIMBOVotePollingCycleValue = QStringLiteral("2000");
const QString clsGlobalSettingsXml::DefaultNIMBOSearchServerIsSecureValue = QStringLiteral("true");
const QString clsGlobalSettingsXml::DefaultNIMBOSearchServerEndpointValue = kSearchHost;
const QString clsGlobalSettingsXml::DefaultNIMBORegistrationServerIsSecureValue = QStringLiteral("true");
const QString clsGlobalSettingsXml::DefaultNIMBORegistrationServerEndpointValue = kRegistrationHost;
const QString clsGlobalSettingsXml::DefaultInstructorRegistrationServerIsSecureValue = QStringLiteral("true");
const QString clsGlobalSettingsXml::DefaultInstructorRegistrationServerEndpointValue = kRegistrationHost;
const QString clsGlobalSettingsXml::DefaultSettingsAndPreferencesCheckFreqInUseValue = QStringLiteral("true");
const QString clsGlobalSettingsXml::DefaultPollingMultipleChoiceOnlyValue = QStringLiteral("false");
const QString clsGlobalSettingsXml::DefaultPollingNimboMobileTabValue = QStringLiteral("true");
const QString clsGlobalSettingsXml::DefaultSeedConfigUseSeedData = QStringLiteral("false");
const QString clsGlobalSettingsXml::DefaultSeedConfigCMS = QStringLiteral("general");
const QString clsGlobalSettingsXml::DefaultSeedConfigFrequencyAlert = QStringLiteral("0");
// An empty default writes an empty element.
const QString clsGlobalSettingsXml::DefaultSeedConfigWebCode = QString();
const QString clsGlobalSettingsXml::DefaultMessageAlertsDisableAll = QStringLiteral("false");
const QString clsGlobalSettingsXml::DefaultMessageAlertShowLMSSyncScoresWarningAlert = QStringLiteral("false");
const QString clsGlobalSettingsXml::DefaultMessageAlertsShowGBRosterNotFoundAlert = QStringLiteral("true");
const QString clsGlobalSettingsXml::DefaultMessageAlertsShowGBSettingAlert = QStringLiteral("true");
const QString clsGlobalSettingsXml::DefaultMessageAlertsShowSettingsRosterNotFoundAlert = QStringLiteral("true");
const QString clsGlobalSettingsXml::setting_Group_LmsIntegration_GradeUpload_UploadTails_DefaultValue =
    QStringLiteral("false");
const QString clsGlobalSettingsXml::setting_Group_CanvasID_Fill_SISID_DefaultValue = QStringLiteral("false");
const QString clsGlobalSettingsXml::setting_Group_InstructorRegistration_LearnMoreHyperlink_DefaultValue =
    QStringLiteral("https://support.halvorn.com/hc/en-us/articles/instructor-registration");

const QString clsGlobalSettingsXml::NIMBOSearchServerIsSecureComment = kSecureComment;
const QString clsGlobalSettingsXml::NIMBORegistrationServerIsSecureComment = kSecureComment;
const QString clsGlobalSettingsXml::InstructorRegistrationServerIsSecureComment = kSecureComment;
// These comment texts are shared with the layout table so that each element's constant and the
// comment written beside it stay the same.
const QString clsGlobalSettingsXml::NIMBOSearchServerEndpointComment =
    endpointComment(QStringLiteral("NIMBO institution search server"), kSearchHost);
const QString clsGlobalSettingsXml::NIMBORegistrationServerEndpointComment =
    endpointComment(QStringLiteral("NIMBO registration server"), kRegistrationHost);
const QString clsGlobalSettingsXml::InstructorRegistrationServerEndpointComment =
    endpointComment(QStringLiteral("instructor registration server"), kRegistrationHost);

namespace {
using Cls = clsGlobalSettingsXml;

// An empty comment means no comment is written after the element.
struct LayoutElement {
    QString name;
    QString defaultText;
    QString comment;
};

struct LayoutGroup {
    QString name;
    QString comment;
    QVector<LayoutElement> elements;
};

// A function-local static, so the table is built on first use, after this file's namespace-scope
// constants that it copies are initialized. Its order is the order groups and elements take in the
// written file.
const QVector<LayoutGroup> &layout()
{
    static const QVector<LayoutGroup> groups{
        {Cls::setting_Group_NIMBO,
         QStringLiteral("For nimbo only"),
         {{Cls::setting_Group_NIMBO_Enabled, Cls::DefaultNIMBOEnabledValue,
           QStringLiteral("For NIMBO true else false")},
          {Cls::setting_Group_NIMBO_WebserverIsSecure_NodeName, Cls::DefaultNIMBOWebserverIsSecureValue,
           kSecureComment},
          {Cls::setting_Group_NIMBO_WebserverEndpoint_NodeName, Cls::DefaultNIMBOWebserverEndpointValue,
           endpointComment(QStringLiteral("NIMBO server"), kRestHost)},
          {Cls::setting_Group_NIMBO_VotePollingCycle_NodeName, Cls::DefaultNIMBOVotePollingCycleValue,
           QStringLiteral("How often to send the vote collecting request to NIMBO API server, value in "
                          "milliseconds, minimum is 500ms and maximum is 60000ms")},
          {Cls::setting_Group_NIMBO_SearchServerIsSecure_NodeName, Cls::DefaultNIMBOSearchServerIsSecureValue,
           Cls::NIMBOSearchServerIsSecureComment},
          {Cls::setting_Group_NIMBO_SearchServerEndpoint_NodeName, Cls::DefaultNIMBOSearchServerEndpointValue,
           Cls::NIMBOSearchServerEndpointComment},
          {Cls::setting_Group_NIMBO_RegistrationServerIsSecure_NodeName,
           Cls::DefaultNIMBORegistrationServerIsSecureValue, Cls::NIMBORegistrationServerIsSecureComment},
          {Cls::setting_Group_NIMBO_RegistrationServerEndpoint_NodeName,
           Cls::DefaultNIMBORegistrationServerEndpointValue, Cls::NIMBORegistrationServerEndpointComment},
          {Cls::setting_Group_NIMBO_InstructorRegistrationServerIsSecure_NodeName,
           Cls::DefaultInstructorRegistrationServerIsSecureValue, Cls::InstructorRegistrationServerIsSecureComment},
          {Cls::setting_Group_NIMBO_InstructorRegistrationServerEndpoint_NodeName,
           Cls::DefaultInstructorRegistrationServerEndpointValue, Cls::InstructorRegistrationServerEndpointComment}}},
        {Cls::setting_Group_SettingsAndPreferences,
         QStringLiteral("For Tallyo Settings and Preferences"),
         {{Cls::setting_Group_SettingsAndPreferences_CheckFreqInUse_NodeName,
           Cls::DefaultSettingsAndPreferencesCheckFreqInUseValue,
           QStringLiteral("Option to configure whether Tallyo looks for other bases in close range using the same "
                          "frequency. Set true to do the frequency check, set false to bypass the frequency "
                          "check")}}},
        {Cls::setting_Group_Polling,
         QStringLiteral("For Tallyo Polling"),
         {{Cls::setting_Group_Polling_MultipleChoiceOnly_NodeName, Cls::DefaultPollingMultipleChoiceOnlyValue,
           QStringLiteral("Set true to enable / force Tallyo to support Multiple Choice polling mode only, set false "
                          "to keep all polling modes")},
          {Cls::setting_Group_Polling_NimboMobileTab_NodeName, Cls::DefaultPollingNimboMobileTabValue,
           QStringLiteral("Set true to enable / show NIMBO polling tab, false to hide NIMBO polling tab")}}},
        {Cls::setting_Group_SeedConfig,
         QStringLiteral("For Seed Data Configuration"),
         {{Cls::setting_Group_SeedConfig_UseSeedData, Cls::DefaultSeedConfigUseSeedData,
           QStringLiteral("Set this property to activate seed data configuration when creating new course folders "
                          "possible values (True/False)")},
          {Cls::setting_Group_SeedConfig_CMS, Cls::DefaultSeedConfigCMS,
           QStringLiteral("Set this property to set the default LMS type when creating a new course possible "
                          "values(General/BB/CANVAS/D2L/MOODLE/SAKAI/ANGEL)")},
          {Cls::setting_Group_SeedConfig_FrequencyAlert, Cls::DefaultSeedConfigFrequencyAlert, QString()},
          {Cls::setting_Group_SeedConfig_WebCode, Cls::DefaultSeedConfigWebCode, QString()}}},
        {Cls::setting_Group_MessageAlerts,
         QStringLiteral("Enable or Disable below defined message alerts in tallyo"),
         {{Cls::setting_Group_MessageAlerts_DisableAll, Cls::DefaultMessageAlertsDisableAll,
           QStringLiteral("Use this flag to disable all alert messages in one shot defined below")},
          {Cls::setting_Group_MessageAlerts_showLMSSyncScoresWarningAlert,
           Cls::DefaultMessageAlertShowLMSSyncScoresWarningAlert,
           QStringLiteral("Use this flag to disable warning alert when the user clicks on the grade upload sync "
                          "button for LMS")},
          {Cls::setting_Group_MessageAlerts_showGBRosterNotFoundAlert,
           Cls::DefaultMessageAlertsShowGBRosterNotFoundAlert,
           QStringLiteral("Setting this to false will not display roster not found message in gradebook screen")},
          {Cls::setting_Group_MessageAlerts_showGBSettingAlert, Cls::DefaultMessageAlertsShowGBSettingAlert,
           QStringLiteral("Setting this to false will not display the warning message for missing LMS settings")},
          {Cls::setting_Group_MessageAlerts_showSettingsRosterNotFoundAlert,
           Cls::DefaultMessageAlertsShowSettingsRosterNotFoundAlert,
           QStringLiteral("Setting this to false will not display roster not found message on settings and "
                          "preference LMS Tab")}}},
        {Cls::setting_Group_LmsIntegration,
         QStringLiteral("To be used for LMS integration (Auto) only"),
         {{Cls::setting_Group_LmsIntegration_GradeUpload_UploadTails,
           Cls::setting_Group_LmsIntegration_GradeUpload_UploadTails_DefaultValue,
           QStringLiteral("Use this flag to enable old tail in session names uploaded to your LMS")}}},
        {Cls::setting_Group_CanvasID,
         QStringLiteral("To be used for Canvas roster download and export"),
         {{Cls::setting_Group_CanvasID_Fill_SISID, Cls::setting_Group_CanvasID_Fill_SISID_DefaultValue,
           QStringLiteral("Use this flag to put SIS ID into the SIS User ID column")}}},
        {Cls::setting_Group_InstructorRegistration,
         QStringLiteral("To be used for instructor registration"),
         {{Cls::setting_Group_InstructorRegistration_LearnMoreHyperlink,
           Cls::setting_Group_InstructorRegistration_LearnMoreHyperlink_DefaultValue,
           QStringLiteral("Use this flag to set instructor registration hyperlink")}}},
    };
    return groups;
}

// Example: key("Poll", "mcOnly") gives "Poll/mcOnly".
QString key(const QString &group, const QString &element)
{
    return group + QLatin1Char('/') + element;
}

// What the lookups need of the file, read with a stream reader so that a
// value of blanks only stays as it is. Texts are kept by "group/element" for
// the elements of each group and by "/name" for the root's own elements; the
// first of a name wins. Reading stops at the first error, so a file broken
// half-way still gives the values before the break.
struct GlobalFileTexts {
    // False once the reader met any error before the end of the content.
    bool wellFormed = false;
    // Keyed by the names of the root's children. A name becomes true once that child holds an
    // element, non-blank text, a comment or a processing instruction, so an empty group or one
    // holding only indentation stays false.
    QHash<QString, bool> groupHasChildren;
    // "group/element" for depth-three elements and "/name" for the root's own children.
    QHash<QString, QString> texts;
};

GlobalFileTexts readTexts(const QByteArray &content)
{
    GlobalFileTexts result;
    QXmlStreamReader reader(content);
    // path holds the open element names, with the root at index 0 and the group at index 1.
    QStringList path;
    QString text;
    const auto markGroup = [&] {
        if (path.size() >= 2 && !result.groupHasChildren.value(path.at(1)))
            result.groupHasChildren.insert(path.at(1), true);
    };
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // path.size() == 1 means the new element is a direct child of the root, so it is
            // registered as a group with no content yet.
            if (path.size() == 1 && !result.groupHasChildren.contains(reader.name().toString()))
                result.groupHasChildren.insert(reader.name().toString(), false);
            // This is called before the push: a start element with path.size() >= 2 lies inside
            // group path.at(1), which marks that group.
            markGroup();
            path << reader.name().toString();
            // Text is cleared only for the root, groups and elements, so nested text accumulates.
            // <mcOnly>a<x>b</x></mcOnly> stores "ab" for "Poll/mcOnly".
            if (path.size() <= 3)
                text.clear();
        } else if (reader.isCharacters()) {
            if (path.size() >= 2)
                text += reader.text();
            // At group depth, indentation between elements does not mark the group, but any other
            // text does.
            if (path.size() == 2 && !reader.isWhitespace())
                markGroup();
        } else if (reader.isComment() || reader.isProcessingInstruction()) {
            if (path.size() == 2)
                markGroup();
        } else if (reader.isEndElement()) {
            // Deeper ends give an empty key and store nothing.
            const QString k = path.size() == 2 ? QLatin1Char('/') + path.at(1)
                                               : path.size() == 3 ? key(path.at(1), path.at(2)) : QString();
            // Later elements with the same name do not replace the first.
            if (!k.isEmpty() && !result.texts.contains(k))
                result.texts.insert(k, text);
            path.removeLast();
        }
    }
    // A file cut off half-way ends with a premature-end error, so wellFormed is false for it.
    result.wellFormed = !reader.hasError();
    return result;
}

// Lookups see all or nothing: a missing, unreadable or malformed file gives empty texts and no
// groups, so every lookup answers "-1" (or empty from getNodeValue).
GlobalFileTexts readGlobalFileTexts()
{
    QFile file(Cls::setting_FilePath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return GlobalFileTexts();
    const GlobalFileTexts texts = readTexts(file.readAll());
    return texts.wellFormed ? texts : GlobalFileTexts();
}

// Unlike readGlobalFileTexts, this keeps whatever was read before an error, so rewriting a broken
// file still saves the values before the break.
QHash<QString, QString> readStoredTexts(const QByteArray &content)
{
    return readTexts(content).texts;
}

// Falls back to the default when the key is absent or holds "-1". Empty text falls back only for
// showLMSSyncWarningAlert. Example: a stored "Poll/mcOnly" of "-1" gives "false", while
// blanks-only text is kept unchanged.
QString storedOrDefault(const QHash<QString, QString> &stored, const QString &group, const LayoutElement &element)
{
    const QString k = key(group, element.name);
    if (!stored.contains(k))
        return element.defaultText;
    const QString text = stored.value(k);
    if (text == QLatin1String("-1"))
        return element.defaultText;
    if (text.isEmpty() && element.name == Cls::setting_Group_MessageAlerts_showLMSSyncScoresWarningAlert)
        return element.defaultText;
    return text;
}

// Every layout element with its default, keyed as group/element.
QHash<QString, QString> defaultTexts()
{
    QHash<QString, QString> texts;
    for (const LayoutGroup &group : layout()) {
        for (const LayoutElement &element : group.elements)
            texts.insert(key(group.name, element.name), element.defaultText);
    }
    return texts;
}

// Only layout elements are taken. Elements outside the layout are carried over by copying from the
// existing document instead.
QHash<QString, QString> keptTexts(const QHash<QString, QString> &stored)
{
    QHash<QString, QString> texts;
    for (const LayoutGroup &group : layout()) {
        for (const LayoutElement &element : group.elements)
            texts.insert(key(group.name, element.name), storedOrDefault(stored, group.name, element));
    }
    return texts;
}

// Only FALSE in any letter case means false. "False" gives false, while "", "no" or "0" give true.
bool pollMeaning(const QString &text)
{
    return text.toUpper() != QLatin1String("FALSE");
}

void writeComment(QXmlStreamWriter &writer, const QString &comment)
{
    if (comment.isEmpty())
        return;
    // Auto-formatting is off for the comment so it follows the element without the line break and
    // indentation it would otherwise get. Turning it back on restores layout for the next element.
    writer.setAutoFormatting(false);
    writer.writeComment(XmlSafeText::clean(comment));
    writer.setAutoFormatting(true);
}

void writeTextElement(QXmlStreamWriter &writer, const QString &name, const QString &text, const QString &comment)
{
    writer.writeStartElement(name);
    // Element text passes through XmlSafeText::clean before it is written.
    writer.writeCharacters(XmlSafeText::clean(text));
    writer.writeEndElement();
    writeComment(writer, comment);
}

// Copies what the administrator added by hand, as it stands.
void copyNode(QXmlStreamWriter &writer, const QDomNode &node)
{
    // Recurses through the subtree. Attribute values are cleaned.
    if (node.isElement()) {
        const QDomElement element = node.toElement();
        writer.writeStartElement(element.tagName());
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            writer.writeAttribute(attribute.name(), XmlSafeText::clean(attribute.value()));
        }
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            copyNode(writer, child);
        writer.writeEndElement();
    } else if (node.isCharacterData() && !node.isComment()) {
        writer.writeCharacters(XmlSafeText::clean(node.nodeValue()));
    } else if (node.isComment()) {
        // Goes through writeComment, so an empty comment is dropped and the comment stays beside
        // the element before it.
        writeComment(writer, node.nodeValue());
    }
}

bool inLayout(const LayoutGroup &group, const QString &name)
{
    for (const LayoutElement &element : group.elements) {
        if (element.name == name)
            return true;
    }
    return false;
}

// Build counts as a layout group because writeGlobalFile writes it on its own, so it is never
// copied as an extra.
bool isLayoutGroup(const QString &name)
{
    for (const LayoutGroup &group : layout()) {
        if (group.name == name)
            return true;
    }
    return name == Cls::setting_Group_BuildNumber;
}

void writeExtraElementsOfGroup(QXmlStreamWriter &writer, const QDomElement &root, const LayoutGroup &group)
{
    // Only the first group element with this name is searched. With no existing root the element
    // is null and the loop does nothing.
    const QDomElement existing = root.firstChildElement(group.name);
    QSet<QString> seen;
    for (QDomElement child = existing.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Layout names are skipped because they are written from texts. Of repeated extra names,
        // only the first element is copied.
        if (inLayout(group, child.tagName()) || seen.contains(child.tagName()))
            continue;
        seen.insert(child.tagName());
        copyNode(writer, child);
    }
}

void writeExtraGroups(QXmlStreamWriter &writer, const QDomElement &root)
{
    QSet<QString> seen;
    // Extra groups go after all layout groups, one per name. A second group bearing a layout name
    // is skipped too.
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (isLayoutGroup(child.tagName()) || seen.contains(child.tagName()))
            continue;
        seen.insert(child.tagName());
        copyNode(writer, child);
    }
}

void logCannotCreate()
{
    errorMessageHandler(QtDebugMsg, QMessageLogContext(),
                        QStringLiteral("clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile() Can not create %1")
                            .arg(Cls::setting_FilePath));
}

// Writes the whole layout with the given texts, the administrator's own
// elements and groups from `existing`, and comments afresh. The file on disk
// changes only when everything was written.
bool writeGlobalFile(const QHash<QString, QString> &texts, const QString &build, const QDomDocument &existing)
{
    // Everything is built in memory first, so a writer error leaves the file on disk unchanged.
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    const QDomElement root = existing.documentElement();
    QXmlStreamWriter writer(&file);
    writer.setCodec("UTF-8");
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    // The root is always written as Settings, whatever the existing root was called. Extras are
    // still taken from that root.
    writer.writeStartElement(Cls::setting_Group_Root);
    // Build is always written first and holds the running build's string.
    writeTextElement(writer, Cls::setting_Group_BuildNumber, build,
                     QStringLiteral("For internal use only, do not modify or delete"));
    for (const LayoutGroup &group : layout()) {
        writer.writeStartElement(group.name);
        writeComment(writer, group.comment);
        for (const LayoutElement &element : group.elements)
            writeTextElement(writer, element.name, texts.value(key(group.name, element.name)), element.comment);
        writeExtraElementsOfGroup(writer, root, group);
        writer.writeEndElement();
    }
    writeExtraGroups(writer, root);
    writer.writeEndElement();
    writer.writeEndDocument();
    if (writer.hasError()) {
        logCannotCreate();
        return false;
    }
    // Administrators put keys in this file (the Desire2Learn application key).
    const AtomicFileWriter::Result written =
        AtomicFileWriter::write(Cls::setting_FilePath, bytes, AtomicFileWriter::ownerOnly());
    if (!written) {
        TYO7_DEBUG() << written.errorString;
        logCannotCreate();
    }
    // False when the in-memory write or the file write failed. Callers then leave poll_config.xml
    // in place.
    return written.ok;
}

// Reads poll_config.xml into the settings store; true when the file was read
// and should be renamed once the new file is safely written.
bool absorbPollConfig(TallyoSettings *settings)
{
    QFile old(Cls::setting_oldFilePath);
    // Returns false only when the old file cannot be opened. An unparseable old file still returns
    // true, leaves the settings as they are, and is set aside once the new file is written.
    if (!old.open(QIODevice::ReadOnly))
        return false;
    QDomDocument document;
    const bool parsed = document.setContent(&old);
    // The whole old document is logged at debug level.
    errorMessageHandler(QtDebugMsg, QMessageLogContext(),
                        QStringLiteral("clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile() bDocRet=%1, "
                                       "xDoc.toString()=%2")
                            .arg(parsed ? 1 : 0)
                            .arg(document.toString(1)));
    const QDomElement root = document.documentElement();
    // Only attributes present on the root change the settings; an absent attribute leaves the
    // current value.
    if (settings && root.hasAttribute(TallyoSettings::MC_POLLING_ONLY))
        settings->setMcPollingOnly(pollMeaning(root.attribute(TallyoSettings::MC_POLLING_ONLY)));
    if (settings && root.hasAttribute(TallyoSettings::MOBILE_TAB))
        settings->setMobileTab(pollMeaning(root.attribute(TallyoSettings::MOBILE_TAB)));
    old.close();
    return true;
}

QString boolText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The settings' poll options replace whatever poll texts came from defaults or the file.
void putPollValues(QHash<QString, QString> &texts, TallyoSettings *settings)
{
    if (!settings)
        return;
    texts.insert(key(Cls::setting_Group_Polling, Cls::setting_Group_Polling_MultipleChoiceOnly_NodeName),
                 boolText(settings->getMcPollingOnly()));
    texts.insert(key(Cls::setting_Group_Polling, Cls::setting_Group_Polling_NimboMobileTab_NodeName),
                 boolText(settings->getMobileTab()));
}

// Moves the file's poll texts into settings. A missing key would read as empty and so as true.
void applyStoredPollValues(const QHash<QString, QString> &texts, TallyoSettings *settings)
{
    if (!settings)
        return;
    settings->setMcPollingOnly(
        pollMeaning(texts.value(key(Cls::setting_Group_Polling, Cls::setting_Group_Polling_MultipleChoiceOnly_NodeName))));
    settings->setMobileTab(
        pollMeaning(texts.value(key(Cls::setting_Group_Polling, Cls::setting_Group_Polling_NimboMobileTab_NodeName))));
}

void ensureResourcesFolder()
{
    // A default QDir is the current directory, so Resources is looked for beneath it.
    const QDir base;
    const QDir resources(base.absolutePath() + QStringLiteral("/Resources"));
    if (!resources.exists())
        Cls::createResourcesFolderStructure(base, resources);
}

struct ExistingFile {
    QByteArray content;
    QDomDocument document;
    bool wellFormed = false;
};

ExistingFile readExisting()
{
    ExistingFile existing;
    QFile file(Cls::setting_FilePath);
    // An unreadable file leaves content empty and wellFormed false.
    if (!file.open(QIODevice::ReadOnly))
        return existing;
    existing.content = file.readAll();
    QXmlStreamReader reader(existing.content);
    // Namespace processing is off. On failure the document is reset so no half-built tree is used
    // for extras.
    existing.wellFormed = existing.document.setContent(&reader, false);
    if (!existing.wellFormed)
        existing.document = QDomDocument();
    return existing;
}

// A file the program cannot parse is the administrator's work all the same:
// keep a copy before it is rewritten.
void keepCopyOfMalformed(const ExistingFile &existing)
{
    // A readable, well-formed file or an empty one needs no copy.
    if (existing.wellFormed || existing.content.isEmpty())
        return;
    // The name carries the local time to the second, so copies made in different seconds get
    // different names.
    const QString copy = Cls::setting_FilePath + QStringLiteral(".malformed-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    AtomicFileWriter::write(copy, existing.content, AtomicFileWriter::ownerOnly());
    errorMessageHandler(QtWarningMsg, QMessageLogContext(),
                        QStringLiteral("clsGlobalSettingsXml: %1 is not well-formed, a copy was kept as %2")
                            .arg(Cls::setting_FilePath, copy));
}

// Parses the file whole; false (and an empty document) when it is missing,
// unreadable or not well-formed, so that no lookup sees half a document.
bool parseGlobalFile(QDomDocument &document)
{
    // Reads the file afresh on each call.
    QFile file(Cls::setting_FilePath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    if (document.setContent(&reader, false))
        return true;
    document = QDomDocument();
    return false;
}

QDomElement groupElement(const QString &group, QDomDocument &document)
{
    if (!parseGlobalFile(document))
        return QDomElement();
    // namedItem returns the first child node of that name. A failed parse gives a null element.
    return document.documentElement().namedItem(group).toElement();
}
} // namespace

clsGlobalSettingsXml::clsGlobalSettingsXml(QObject *parent)
    : QObject(parent)
{
}

QString clsGlobalSettingsXml::getNodeValue(QString group, QString element)
{
    // Only getNodeValue triggers the one-time check. The other lookups read the file as it stands.
    if (!bGlobalConfigXmlFileUpdated.exchange(true))
        oneTimeCheck();
    const GlobalFileTexts file = readGlobalFileTexts();
    // "-1" when the group is absent or empty. When the group has content but lacks the element,
    // the result is an empty string, whereas getNodeValueOnly returns "-1" for that case.
    if (!file.groupHasChildren.value(group))
        return QStringLiteral("-1");
    return file.texts.value(key(group, element));
}

QString clsGlobalSettingsXml::getNodeValueOnly(QString group, QString element)
{
    // This parses the file a second time with DOM, only to log the root, the group and the element
    // when debug logging is on.
    if (tyo7Category().isDebugEnabled()) {
        // The registration's service code lives in this file: never in the log.
        static const QRegularExpression secret(QStringLiteral("(<authenticationCode>)[^<]*(</authenticationCode>)"));
        const auto masked = [](QString text) { return text.replace(secret, QStringLiteral("\\1***\\2")); };
        QDomDocument document;
        const QDomElement groupNode = groupElement(group, document);
        TYO7_DEBUG() << '"' + masked(FromQDomElement::toString(document.documentElement())) + '"';
        TYO7_DEBUG() << '"' + masked(FromQDomElement::toString(groupNode)) + '"';
        TYO7_DEBUG() << '"' + masked(FromQDomElement::toString(groupNode.namedItem(element).toElement())) + '"';
    }
    const GlobalFileTexts file = readGlobalFileTexts();
    const QString k = key(group, element);
    // "-1" when the group is absent or empty, or when it lacks the element.
    if (!file.groupHasChildren.value(group) || !file.texts.contains(k))
        return QStringLiteral("-1");
    return file.texts.value(k);
}

QString clsGlobalSettingsXml::getElementText(QString name)
{
    const GlobalFileTexts file = readGlobalFileTexts();
    const QString k = QLatin1Char('/') + name;
    // Looks up a direct child of the root. "-1" also comes back when the file is missing or
    // malformed.
    return file.texts.contains(k) ? file.texts.value(k) : QStringLiteral("-1");
}

QString clsGlobalSettingsXml::getBuildNumberStr()
{
    const QString build = getElementText(setting_Group_BuildNumber);
    // A missing Build element reads as "0", which differs from any real build string and so
    // triggers a rewrite.
    return build == QLatin1String("-1") ? QStringLiteral("0") : build;
}

void clsGlobalSettingsXml::oneTimeCheck()
{
    // The order matters: a missing file is created, absorbing poll_config.xml when present.
    // Otherwise a present poll_config.xml forces a merge, and only then is the build compared.
    if (!fileExists())
        createDefaultGlobalSettingsXmlFile();
    else if (QFileInfo::exists(setting_oldFilePath))
        mergePollConfigAndGlobalSettingsXmlFile();
    else
        updateGlobalSettingsXmlFileIfNecessary();
}

void clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile()
{
    ensureResourcesFolder();
    // Must run before putPollValues, so the old file's root attributes reach the settings and then
    // the new file.
    const bool absorbed = absorbPollConfig(m_settings);
    QHash<QString, QString> texts = defaultTexts();
    putPollValues(texts, m_settings);
    // The old file is set aside only when it was read and the new file was written.
    if (writeGlobalFile(texts, getStringBuildNumber(), QDomDocument()) && absorbed)
        renameFileWithPrefixX(setting_oldFilePath);
}

void clsGlobalSettingsXml::mergePollConfigAndGlobalSettingsXmlFile()
{
    ensureResourcesFolder();
    const ExistingFile existing = readExisting();
    // The stored texts come from whatever was read, even from a malformed file, with defaults
    // filling the gaps.
    const QHash<QString, QString> texts = keptTexts(readStoredTexts(existing.content));
    // The file's own poll options stand unless poll_config.xml says otherwise.
    applyStoredPollValues(texts, m_settings);
    const bool absorbed = absorbPollConfig(m_settings);
    QHash<QString, QString> merged = texts;
    putPollValues(merged, m_settings);
    // The copy is made before the rewrite replaces the file.
    keepCopyOfMalformed(existing);
    if (writeGlobalFile(merged, getStringBuildNumber(), existing.document) && absorbed)
        renameFileWithPrefixX(setting_oldFilePath);
}

void clsGlobalSettingsXml::updateGlobalSettingsXmlFileIfNecessary()
{
    ensureResourcesFolder();
    const ExistingFile existing = readExisting();
    // getBuildNumberStr reads the file again. A malformed file is rewritten even when the build
    // matches.
    if (existing.wellFormed && getStringBuildNumber() == getBuildNumberStr())
        return;
    const QHash<QString, QString> texts = keptTexts(readStoredTexts(existing.content));
    // Settings take the file's poll options, since no old file supplies them here.
    applyStoredPollValues(texts, m_settings);
    keepCopyOfMalformed(existing);
    writeGlobalFile(texts, getStringBuildNumber(), existing.document);
}

bool clsGlobalSettingsXml::createResourcesFolderStructure(QDir base, QDir resources)
{
    // The working folder is made current before the Resources path is built from base.
    WorkingFolder::makeCurrent();
    resources.setPath(base.absolutePath() + QStringLiteral("/Resources"));
    if (resources.exists())
        return true;
    if (base.mkdir(QStringLiteral("Resources")))
        return true;
    // The message goes out as fatal, and false is returned after it.
    errorMessageHandler(QtFatalMsg, QMessageLogContext(),
                        QStringLiteral("clsGlobalSettingsXml::createResourcesFolderStructure(): Ops: failed to create "
                                       "Resource folder"));
    return false;
}

void clsGlobalSettingsXml::renameFileWithPrefixX(QString path)
{
    const QFileInfo info(path);
    // Example: ./Resources/poll_config.xml becomes <absolute folder>/xpoll_config.xml. An existing
    // file of that name is removed first.
    const QString renamed = info.absolutePath() + QStringLiteral("/x") + info.fileName();
    if (QFile::exists(renamed))
        QFile::remove(renamed);
    const CheckedFileMove::Result moved = CheckedFileMove::move(path, renamed);
    // A failed move is only logged. The old file stays, so the next start merges it again.
    if (!moved)
        TYO7_DEBUG() << "could not set the file aside:" << moved.errorString;
}

bool clsGlobalSettingsXml::fileExists()
{
    return QFileInfo::exists(setting_FilePath);
}

// These setters and the getter share the class-wide static pointers with every instance.
void clsGlobalSettingsXml::setTallyoSettings(TallyoSettings *settings) { m_settings = settings; }
TallyoSettings *clsGlobalSettingsXml::getTallyoSettings() { return m_settings; }
void clsGlobalSettingsXml::setClickerVariables(TallyoVariables *variables) { m_TallyoVariables = variables; }

QString clsGlobalSettingsXml::getStringBuildNumber()
{
    // Falls back to TallyoVariables::defaultBuildNumber() while no variables are set.
    return m_TallyoVariables ? m_TallyoVariables->buildNumber : TallyoVariables::defaultBuildNumber();
}

int clsGlobalSettingsXml::getIntBuildNumber()
{
    // Base 10. Text that is not a number gives 0.
    return getStringBuildNumber().toInt(nullptr, 10);
}
