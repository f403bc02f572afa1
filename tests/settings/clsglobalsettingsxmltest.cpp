/*
 * Tests how the global settings file under Resources is created, merged, rewritten, copied aside
 * and read. Each test prepares files in the fixture's temporary folder, calls settings() to run
 * startup, then checks the bytes on disk and the static lookups. Lookups read the file as it is
 * when called, so several tests rewrite it and query again without rerunning startup. Startup's
 * path depends on what it finds: no file yields the default layout, a poll file or a different
 * build text leads to a merge that keeps stored texts, an unparsable file is copied aside, and a
 * same-build file is left untouched.
 */
#include "settingsfixture.h"

#include <QDomDocument>

#include <functional>

#include <sys/stat.h>

namespace {

// Exact bytes the first run must write: fixed group order, four-space indents and a comment after
// most elements; whole files are compared, so any change to the generated layout has to be
// mirrored here.
const char kDefaultFile[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Settings>\n"
    "    <Build>117</Build><!--For internal use only, do not modify or delete-->\n"
    "    <NIMBO><!--For nimbo only-->\n"
    "        <enabled>true</enabled><!--For NIMBO true else false-->\n"
    "        <wsSecure>true</wsSecure><!--Set true if using https, set false if using http-->\n"
    "        <wsHost>api.nimbo.halvorn.com</wsHost><!--Endpoint where Tallyo application should connect to NIMBO "
    "server, leaving this blank will make Tallyo application connect to api.nimbo.halvorn.com server-->\n"
    "        <votePollingCycle>2000</votePollingCycle><!--How often to send the vote collecting request to NIMBO API "
    "server, value in milliseconds, minimum is 500ms and maximum is 60000ms-->\n"
    "        <searchSecure>true</searchSecure><!--Set true if using https, set false if using http-->\n"
    "        <searchHost>search.nimbo.halvorn.com</searchHost><!--Endpoint where Tallyo application should connect to "
    "NIMBO institution search server, leaving this blank will make Tallyo application connect to "
    "search.nimbo.halvorn.com server-->\n"
    "        <registrationSecure>true</registrationSecure><!--Set true if using https, set false if using http-->\n"
    "        <registrationHost>registration.nimbo.halvorn.com</registrationHost><!--Endpoint where Tallyo application "
    "should connect to NIMBO registration server, leaving this blank will make Tallyo application connect to "
    "registration.nimbo.halvorn.com server-->\n"
    "        <instructorRegistrationSecure>true</instructorRegistrationSecure><!--Set true if using https, set false "
    "if using http-->\n"
    "        <instructorRegistrationHost>registration.nimbo.halvorn.com</instructorRegistrationHost><!--Endpoint where "
    "Tallyo application should connect to instructor registration server, leaving this blank will make Tallyo "
    "application connect to registration.nimbo.halvorn.com server-->\n"
    "    </NIMBO>\n"
    "    <SandP><!--For Tallyo Settings and Preferences-->\n"
    "        <checkFreqInUse>true</checkFreqInUse><!--Option to configure whether Tallyo looks for other bases in "
    "close range using the same frequency. Set true to do the frequency check, set false to bypass the frequency "
    "check-->\n"
    "    </SandP>\n"
    "    <Poll><!--For Tallyo Polling-->\n"
    "        <mcOnly>false</mcOnly><!--Set true to enable / force Tallyo to support Multiple Choice polling mode "
    "only, set false to keep all polling modes-->\n"
    "        <mobileTab>true</mobileTab><!--Set true to enable / show NIMBO polling tab, false to hide NIMBO polling "
    "tab-->\n"
    "    </Poll>\n"
    "    <SeedData><!--For Seed Data Configuration-->\n"
    "        <useSeedData>false</useSeedData><!--Set this property to activate seed data configuration when "
    "creating new course folders possible values (True/False)-->\n"
    "        <CMS>general</CMS><!--Set this property to set the default LMS type when creating a new course "
    "possible values(General/BB/CANVAS/D2L/MOODLE/SAKAI/ANGEL)-->\n"
    "        <frequencyAlert>0</frequencyAlert>\n"
    "        <webCode></webCode>\n"
    "    </SeedData>\n"
    "    <MessageAlerts><!--Enable or Disable below defined message alerts in tallyo-->\n"
    "        <disableAllMessageAlerts>false</disableAllMessageAlerts><!--Use this flag to disable all alert "
    "messages in one shot defined below-->\n"
    "        <showLMSSyncWarningAlert>false</showLMSSyncWarningAlert><!--Use this flag to disable warning alert "
    "when the user clicks on the grade upload sync button for LMS-->\n"
    "        <showGBRosterNotFoundAlert>true</showGBRosterNotFoundAlert><!--Setting this to false will not display "
    "roster not found message in gradebook screen-->\n"
    "        <showGBSettingAlert>true</showGBSettingAlert><!--Setting this to false will not display the warning "
    "message for missing LMS settings-->\n"
    "        <showSettingsRosterNotFoundAlert>true</showSettingsRosterNotFoundAlert><!--Setting this to false will "
    "not display roster not found message on settings and preference LMS Tab-->\n"
    "    </MessageAlerts>\n"
    "    <LmsIntegration><!--To be used for LMS integration (Auto) only-->\n"
    "        <gradeUploadTails>false</gradeUploadTails><!--Use this flag to enable old tail in session names "
    "uploaded to your LMS-->\n"
    "    </LmsIntegration>\n"
    "    <CanvasID><!--To be used for Canvas roster download and export-->\n"
    "        <fillSISID>false</fillSISID><!--Use this flag to put SIS ID into the SIS User ID column-->\n"
    "    </CanvasID>\n"
    "    <InstructorRegistration><!--To be used for instructor registration-->\n"
    "        <learnMoreHyperlink>https://support.halvorn.com/hc/en-us/articles/instructor-registration"
    "</learnMoreHyperlink><!--Use this flag to set instructor registration hyperlink-->\n"
    "    </InstructorRegistration>\n"
    "</Settings>\n";

// A global file of the given build whose groups hold the given elements.
QByteArray globalFile(const QString &build, const QString &groups)
{
    // QString::arg with two arguments fills %1 and %2 in one pass, so percent signs in the groups
    // text are not expanded again; an empty build gives an empty Build element.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><Build>%1</Build>%2</Settings>\n")
        .arg(build, groups)
        .toUtf8();
}

} // namespace

// Helpers that read and write the global file at its fixed path inside the fixture's temporary
// folder.
class ClsGlobalSettingsXmlTest : public SettingsFixture
{
protected:
    // Raw bytes, so tests can compare layout and comments, not only values.
    QByteArray globalText() const { return m_folder.readFile(QStringLiteral("Resources/global_config.xml")); }
    void writeGlobal(const QByteArray &content) const
    {
        m_folder.writeFile(QStringLiteral("Resources/global_config.xml"), content);
    }
    // getNodeValueOnly returns "-1" for an element absent from its group, whereas getNodeValue
    // returns an empty string there.
    QString node(const QString &group, const QString &element) const
    {
        return clsGlobalSettingsXml::getNodeValueOnly(group, element);
    }
};

TEST_F(ClsGlobalSettingsXmlTest, FirstRunCreatesTheFileWithLayoutAndComments)
{
    // Precondition: no Resources folder at all, so the run must create both the folder and the
    // file.
    ASSERT_FALSE(QDir(m_folder.filePath(QStringLiteral("Resources"))).exists());
    settings();
    EXPECT_EQ(globalText(), QByteArray(kDefaultFile));
    // The static flag is expected to be set once startup has written the file.
    EXPECT_TRUE(clsGlobalSettingsXml::bGlobalConfigXmlFileUpdated);
}

TEST_F(ClsGlobalSettingsXmlTest, FirstRunAbsorbsPollConfig)
{
    // poll_config.xml holds the poll options as attributes; they are folded into the Poll group,
    // then the file is moved onto xpoll_config.xml, replacing what that file held.
    m_folder.writeFile(QStringLiteral("Resources/poll_config.xml"), "<poll mcOnly=\"False\" mobileTab=\"no\"/>");
    m_folder.writeFile(QStringLiteral("Resources/xpoll_config.xml"), "old");
    settings();
    // "False" is stored lower-case, while "no" leaves mobileTab at true, the default layout's
    // value.
    EXPECT_EQ(node(QStringLiteral("Poll"), QStringLiteral("mcOnly")), QStringLiteral("false"));
    EXPECT_EQ(node(QStringLiteral("Poll"), QStringLiteral("mobileTab")), QStringLiteral("true"));
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("Resources/poll_config.xml"))));
    EXPECT_EQ(m_folder.readFile(QStringLiteral("Resources/xpoll_config.xml")),
              QByteArray("<poll mcOnly=\"False\" mobileTab=\"no\"/>"));
}

TEST_F(ClsGlobalSettingsXmlTest, MergeKeepsEveryStoredValueAndHandAddedElements)
{
    // Same build as the default, yet the presence of poll_config.xml still leads to a merge:
    // stored values survive, hand-added elements and the extra group with its attribute stay, and
    // the poll file overrides the stored mobileTab.
    writeGlobal(globalFile(QStringLiteral("117"),
                                 QStringLiteral("<NIMBO><wsHost>my.host</wsHost><heartbeat>false</heartbeat>"
                                                "<showBlockedStudent>false</showBlockedStudent></NIMBO>"
                                                "<Poll><mcOnly>true</mcOnly><mobileTab>false</mobileTab></Poll>"
                                                "<MessageAlerts><disableAllMessageAlerts>true</disableAllMessageAlerts>"
                                                "</MessageAlerts><Campus code=\"7\"><room>12</room></Campus>")));
    m_folder.writeFile(QStringLiteral("Resources/poll_config.xml"), "<poll mobileTab=\"TRUE\"/>");
    settings();
    EXPECT_EQ(node(QStringLiteral("NIMBO"), QStringLiteral("wsHost")), QStringLiteral("my.host"));
    EXPECT_EQ(node(QStringLiteral("MessageAlerts"), QStringLiteral("disableAllMessageAlerts")), QStringLiteral("true"));
    EXPECT_EQ(node(QStringLiteral("Poll"), QStringLiteral("mcOnly")), QStringLiteral("true"));
    EXPECT_EQ(node(QStringLiteral("Poll"), QStringLiteral("mobileTab")), QStringLiteral("true"));
    // heartbeat and showBlockedStudent are absent from the default layout but are still read from
    // the merged file.
    EXPECT_TRUE(clsGlobalSettingsXml::isHeartbeatDisabled());
    EXPECT_FALSE(clsGlobalSettingsXml::getNimboShowBlockedStudent());
    EXPECT_EQ(node(QStringLiteral("Campus"), QStringLiteral("room")), QStringLiteral("12"));
    EXPECT_EQ(clsGlobalSettingsXml::getBuildNumberStr(), QStringLiteral("117"));
    // The settings object's reading agrees with the merged mcOnly.
    EXPECT_TRUE(settings().getMcPollingOnly());
    // The consumed poll file ends up as xpoll_config.xml.
    EXPECT_TRUE(QFile::exists(m_folder.filePath(QStringLiteral("Resources/xpoll_config.xml"))));
}

TEST_F(ClsGlobalSettingsXmlTest, SameBuildLeavesTheFileAlone)
{
    // Upper-case TRUE shows that a same-build file is kept byte for byte and its texts are still
    // read ignoring case.
    const QByteArray content = globalFile(QStringLiteral("117"), QStringLiteral("<Poll><mcOnly>TRUE</mcOnly></Poll>"));
    writeGlobal(content);
    settings();
    EXPECT_EQ(globalText(), content);
    EXPECT_TRUE(settings().getMcPollingOnly());
}

TEST_F(ClsGlobalSettingsXmlTest, NewBuildRewritesKeepingTextsAsTyped)
{
    // "0117" differs from "117" as text, so the rewrite runs even though the numbers are equal;
    // afterwards the build reads "117".
    writeGlobal(globalFile(QStringLiteral("0117"),
                           QStringLiteral("<NIMBO><enabled> true </enabled><wsHost></wsHost><votePollingCycle>-1"
                                          "</votePollingCycle><heartbeat>false</heartbeat></NIMBO>"
                                          "<Poll><mcOnly>TRUE</mcOnly></Poll>"
                                          "<MessageAlerts><showLMSSyncWarningAlert></showLMSSyncWarningAlert>"
                                          "<showGBSettingAlert></showGBSettingAlert></MessageAlerts>")));
    settings();
    // Stored texts are kept as typed, spaces and case included, and missing elements get defaults;
    // the exceptions shown are votePollingCycle -1 and an empty showLMSSyncWarningAlert, both
    // replaced by defaults, while an empty wsHost or showGBSettingAlert stays empty.
    const struct { const char *group; const char *element; const char *text; } cases[] = {
        {"NIMBO", "enabled", " true "},
        {"NIMBO", "wsHost", ""},
        {"NIMBO", "votePollingCycle", "2000"},
        {"NIMBO", "heartbeat", "false"},
        {"NIMBO", "searchSecure", "true"},
        {"Poll", "mcOnly", "TRUE"},
        {"Poll", "mobileTab", "true"},
        {"MessageAlerts", "showLMSSyncWarningAlert", "false"},
        {"MessageAlerts", "showGBSettingAlert", ""},
        {"SeedData", "CMS", "general"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(node(QString::fromLatin1(c.group), QString::fromLatin1(c.element)), QString::fromLatin1(c.text))
            << c.group << "/" << c.element;
    EXPECT_EQ(clsGlobalSettingsXml::getBuildNumberStr(), QStringLiteral("117"));
    // The rewritten file takes the default layout, with the element's comment placed after the
    // kept text.
    EXPECT_TRUE(globalText().contains("<enabled> true </enabled><!--For NIMBO true else false-->"));
    EXPECT_TRUE(settings().getMcPollingOnly());
}

TEST_F(ClsGlobalSettingsXmlTest, MalformedFileIsCopiedAndItsReadableValuesKept)
{
    // mcOnly is never closed, so the file cannot be parsed as XML.
    const QByteArray broken = globalFile(QStringLiteral("117"),
                                         QStringLiteral("<NIMBO><wsHost>kept.host</wsHost></NIMBO><Poll><mcOnly>"));
    writeGlobal(broken);
    settings();
    // The broken file is copied aside under a name starting global_config.xml.malformed-; exactly
    // one copy is expected, identical byte for byte.
    const QStringList copies = QDir(m_folder.filePath(QStringLiteral("Resources")))
                                   .entryList({QStringLiteral("global_config.xml.malformed-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(m_folder.readFile(QStringLiteral("Resources/") + copies.first()), broken);
    // Values before the break are salvaged, the cut-off mcOnly falls back to false, and the
    // replacement file parses.
    EXPECT_EQ(clsGlobalSettingsXml::getNimboWsHost(), QStringLiteral("kept.host"));
    EXPECT_EQ(node(QStringLiteral("Poll"), QStringLiteral("mcOnly")), QStringLiteral("false"));
    QDomDocument document;
    EXPECT_TRUE(document.setContent(globalText()));
}

TEST_F(ClsGlobalSettingsXmlTest, LookupsFollowTheirMissingRules)
{
    settings();
    // getNodeValue gives an empty string for an element missing from a present group but "-1" when
    // the group is missing, and a group name differing only in case counts as missing.
    EXPECT_EQ(clsGlobalSettingsXml::getNodeValue(QStringLiteral("NIMBO"), QStringLiteral("heartbeat")), QString());
    EXPECT_EQ(node(QStringLiteral("NIMBO"), QStringLiteral("heartbeat")), QStringLiteral("-1"));
    EXPECT_EQ(clsGlobalSettingsXml::getNodeValue(QStringLiteral("nimbo"), QStringLiteral("enabled")),
              QStringLiteral("-1"));
    // An empty Build element reads as an empty string, while a file with no Build element reads as
    // "0".
    writeGlobal(globalFile(QStringLiteral(""), QString()));
    EXPECT_EQ(clsGlobalSettingsXml::getBuildNumberStr(), QString());
    writeGlobal("<Settings/>");
    EXPECT_EQ(clsGlobalSettingsXml::getBuildNumberStr(), QStringLiteral("0"));
    // With no file at all, the string accessors fall back to default texts and getNodeValue to
    // "-1".
    QFile::remove(m_folder.filePath(QStringLiteral("Resources/global_config.xml")));
    EXPECT_EQ(clsGlobalSettingsXml::getPollMcOnlyStr(), QStringLiteral("false"));
    EXPECT_EQ(clsGlobalSettingsXml::getNimboVotePollingCycleStr(), QStringLiteral("2000"));
    EXPECT_EQ(clsGlobalSettingsXml::getNodeValue(QStringLiteral("NIMBO"), QStringLiteral("enabled")),
              QStringLiteral("-1"));
}

TEST_F(ClsGlobalSettingsXmlTest, TypedAccessorsConvertTheirElement)
{
    // Each case rewrites the file with one group holding an unrelated <other/> and then the
    // element under test, so the lookup must find the element by name rather than take the first
    // child.
    settings();
    using Read = std::function<QVariant()>;
    struct Case {
        const char *group;
        const char *element;
        const char *text; // nullptr: the element is left out
        // The accessor under test, wrapped in QVariant so cases of different result types share
        // one table.
        Read read;
        QVariant expected;
    };
    const Read enabled = [] { return QVariant(clsGlobalSettingsXml::isNimboEnabled()); };
    const Read blocked = [] { return QVariant(clsGlobalSettingsXml::getNimboShowBlockedStudent()); };
    const Read heartbeat = [] { return QVariant(clsGlobalSettingsXml::isHeartbeatDisabled()); };
    // Cast to qulonglong so the QVariant holds the same type as the expected values written with
    // ull.
    const Read cycle = [] { return QVariant(qulonglong(clsGlobalSettingsXml::getNimboVotePollingCycle())); };
    const Read host = [] { return QVariant(clsGlobalSettingsXml::getNimboWsHost()); };
    // CMS names match ignoring case and surrounding spaces; an unknown or empty name gives 1.
    const Read seedLms = [] { return QVariant(clsGlobalSettingsXml::getSeedLmsType()); };
    // frequencyAlert accepts an enum-style name, matched ignoring case but not trimmed, or a
    // trimmed number; " 2 " gives 2, while "5", an unknown name and a name with a leading space
    // all give 0.
    const Read seedAlert = [] { return QVariant(clsGlobalSettingsXml::getSeedShowFrequencyAlert()); };
    const Read webCode = [] { return QVariant(clsGlobalSettingsXml::getSeedWebCode()); };
    // enabled is true only for "true" after trimming and ignoring case; showBlockedStudent and the
    // heartbeat flag change only on "false" among the texts tried; the polling cycle must lie in
    // 500 to 60000 inclusive, else 2000; wsHost is kept untrimmed unless it trims to "-1", and
    // webCode unless it is blank.
    const Case cases[] = {
        {"NIMBO", "enabled", " True ", enabled, true},
        {"NIMBO", "enabled", "1", enabled, false},
        {"NIMBO", "enabled", "yes", enabled, false},
        {"NIMBO", "enabled", nullptr, enabled, false},
        {"NIMBO", "showBlockedStudent", nullptr, blocked, true},
        {"NIMBO", "showBlockedStudent", "false", blocked, false},
        {"NIMBO", "showBlockedStudent", "no", blocked, true},
        {"NIMBO", "heartbeat", "false", heartbeat, true},
        {"NIMBO", "heartbeat", "true", heartbeat, false},
        {"NIMBO", "heartbeat", "no", heartbeat, false},
        {"NIMBO", "votePollingCycle", "500", cycle, 500ull},
        {"NIMBO", "votePollingCycle", "60000", cycle, 60000ull},
        {"NIMBO", "votePollingCycle", "499", cycle, 2000ull},
        {"NIMBO", "votePollingCycle", "60001", cycle, 2000ull},
        {"NIMBO", "votePollingCycle", "abc", cycle, 2000ull},
        {"NIMBO", "votePollingCycle", nullptr, cycle, 2000ull},
        {"NIMBO", "wsHost", " -1 ", host, QString()},
        {"NIMBO", "wsHost", " my.host ", host, QStringLiteral(" my.host ")},
        {"NIMBO", "wsHost", "   ", host, QStringLiteral("   ")},
        {"SeedData", "CMS", "moodle", seedLms, 6u},
        {"SeedData", "CMS", " Sakai ", seedLms, 7u},
        {"SeedData", "CMS", "bb", seedLms, 3u},
        {"SeedData", "CMS", "BB80", seedLms, 1u},
        {"SeedData", "CMS", "", seedLms, 1u},
        {"SeedData", "frequencyAlert", "enmfor5seconds", seedAlert, 3u},
        {"SeedData", "frequencyAlert", "ENMNOTATALL", seedAlert, 4u},
        {"SeedData", "frequencyAlert", "enmOther", seedAlert, 0u},
        {"SeedData", "frequencyAlert", " 2 ", seedAlert, 2u},
        {"SeedData", "frequencyAlert", "5", seedAlert, 0u},
        {"SeedData", "frequencyAlert", " ENMFOR5SECONDS", seedAlert, 0u},
        {"SeedData", "webCode", " http://lms ", webCode, QStringLiteral(" http://lms ")},
        {"SeedData", "webCode", "  ", webCode, QString()},
    };
    // No startup between cases: each read sees the file just written.
    for (const Case &c : cases) {
        const QString element = c.text ? QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(c.element),
                                                                          QString::fromLatin1(c.text))
                                       : QString();
        writeGlobal(globalFile(QStringLiteral("117"), QStringLiteral("<%1><other/>%2</%1>")
                                                          .arg(QString::fromLatin1(c.group), element)));
        // The message names group, element and text so a failing row can be identified.
        EXPECT_EQ(c.read(), c.expected) << c.group << "/" << c.element << " " << (c.text ? c.text : "(none)");
    }
}

TEST_F(ClsGlobalSettingsXmlTest, AlertRuleAndStoredOrDefaultTexts)
{
    settings();
    writeGlobal(globalFile(QStringLiteral("117"),
                           QStringLiteral("<MessageAlerts><disableAllMessageAlerts>TRUE</disableAllMessageAlerts>"
                                          "<showGBSettingAlert>true</showGBSettingAlert></MessageAlerts>")));
    // disableAllMessageAlerts, read ignoring case, overrides an individual alert set to true.
    EXPECT_FALSE(clsGlobalSettingsXml::getShowGBSettingAlert());
    writeGlobal(globalFile(QStringLiteral("117"),
                           QStringLiteral("<MessageAlerts><disableAllMessageAlerts>false</disableAllMessageAlerts>"
                                          "<showGBSettingAlert></showGBSettingAlert>"
                                          "<showLMSSyncWarningAlert></showLMSSyncWarningAlert>"
                                          "<showGBRosterNotFoundAlert> False </showGBRosterNotFoundAlert>"
                                          "</MessageAlerts>")));
    // With alerts not disabled, an empty or missing show flag counts as true and " False " as
    // false.
    EXPECT_TRUE(clsGlobalSettingsXml::getShowGBSettingAlert());
    EXPECT_TRUE(clsGlobalSettingsXml::getShowSyncLmsScoresMessageAlert());
    EXPECT_TRUE(clsGlobalSettingsXml::getShowSettingRosterNotFoundAlert());
    EXPECT_FALSE(clsGlobalSettingsXml::getShowGBRosterNotFoundAlert());
    // The Str accessors return the stored text or a per-element default: an empty
    // showLMSSyncWarningAlert reads "false", an empty showGBSettingAlert stays empty, and the
    // missing roster element gives "true".
    EXPECT_EQ(clsGlobalSettingsXml::getMessageAlertsShowLMSSyncWarningAlertStr(), QStringLiteral("false"));
    EXPECT_EQ(clsGlobalSettingsXml::getMessageAlertsShowGBSettingAlertStr(), QString());
    EXPECT_EQ(clsGlobalSettingsXml::getMessageAlertsShowSettingsRosterNotFoundAlertStr(), QStringLiteral("true"));
    EXPECT_FALSE(clsGlobalSettingsXml::getDefaultShowMultipleChoiceOnly());
    EXPECT_TRUE(clsGlobalSettingsXml::getDefaultShowNimboTab());
    EXPECT_TRUE(clsGlobalSettingsXml::getDefaultCheckFreqInUse());
}

TEST_F(ClsGlobalSettingsXmlTest, SeedDataGivesNewCoursesTheirDefaults)
{
    // With useSeedData on, the settings object takes its LMS type, frequency alert and web address
    // from SeedData; the lower-case CMS text gives type 4 and is reported upper-case, and
    // ENMFOR30SECONDS gives 1.
    writeGlobal(globalFile(QStringLiteral("117"),
                           QStringLiteral("<SeedData><useSeedData>True</useSeedData><CMS>canvas</CMS>"
                                          "<frequencyAlert>ENMFOR30SECONDS</frequencyAlert>"
                                          "<webCode>https://lms.example</webCode></SeedData>")));
    TallyoSettings &s = settings();
    EXPECT_EQ(s.getLMSType(), 4u);
    EXPECT_EQ(s.getDefaultLmsType(), QStringLiteral("CANVAS"));
    EXPECT_EQ(s.getFreqAlert(), 1u);
    EXPECT_EQ(s.getLMSWebAddress(), QStringLiteral("https://lms.example"));
}

TEST_F(ClsGlobalSettingsXmlTest, LmsWizardFileSetsTheDefaultLmsType)
{
    // Only the first CMS element's Type counts, after trimming; it gives 6 and the later element
    // is ignored.
    m_folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"),
                       "<Wizard><CmsInfo AutoLogin=\"False\"/><CMS Type=\" moodle \" URL=\"x\"/>"
                       "<CMS Type=\"BB\"/></Wizard>");
    EXPECT_EQ(settings().getLMSType(), 6u);
}

TEST_F(ClsGlobalSettingsXmlTest, UnwritableResourcesIsLoggedOnceAndLookupsFallBack)
{
    // A file where the Resources folder should be: nothing can be made there.
    m_folder.writeFile(QStringLiteral("Resources"), "not a folder");
    // Startup still returns a settings object; both failures go to errorlog.txt with exact text,
    // line endings included, and the creation error is logged only once.
    TallyoSettings &s = settings();
    const QByteArray errors = m_folder.readFile(QStringLiteral("errorlog.txt"));
    EXPECT_TRUE(errors.contains("Fatal: clsGlobalSettingsXml::createResourcesFolderStructure(): Ops: failed to "
                                "create Resource folder\r\n\n"));
    EXPECT_EQ(errors.count("clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile() Can not create "
                           "./Resources/global_config.xml"),
              1);
    // Lookups fall back as if no file existed, and the flag accessors answer false.
    EXPECT_EQ(clsGlobalSettingsXml::getNodeValue(QStringLiteral("NIMBO"), QStringLiteral("enabled")),
              QStringLiteral("-1"));
    EXPECT_FALSE(clsGlobalSettingsXml::isNimboEnabled());
    EXPECT_FALSE(s.getCheckFreqInUse());
    // The blocking file is left untouched.
    EXPECT_EQ(m_folder.readFile(QStringLiteral("Resources")), QByteArray("not a folder"));
}

namespace {

// One startup scenario for the permissions test; name becomes the generated test name.
struct GlobalFileModeCase {
    const char *name;
    QByteArray existing;   // empty: no file before the first run
};

// Returns the permission bits of a path, setuid, setgid and sticky included; if stat fails it
// returns 07777, which never equals 0600, so a missing file fails the check.
mode_t fileMode(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : mode_t(07777);
}

// Parameterised over GlobalFileModeCase, with the fixture supplying the temporary folder and
// settings().
class GlobalFileModeTest : public SettingsFixture, public ::testing::WithParamInterface<GlobalFileModeCase>
{
};

} // namespace

// The file can hold the Desire2Learn application key: whoever writes it,
// first run, rewrite or the copy of a malformed one, leaves it to its owner.
TEST_P(GlobalFileModeTest, TheFileAndItsCopiesAreReadableByTheOwnerOnly)
{
    const QString path = m_folder.filePath(QStringLiteral("Resources/global_config.xml"));
    if (!GetParam().existing.isEmpty()) {
        m_folder.writeFile(QStringLiteral("Resources/global_config.xml"), GetParam().existing);
        // A pre-existing file is made group- and world-readable first, so a pass shows the writer
        // narrows the mode rather than keeping it.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    }
    settings();
    // The pattern also matches malformed copies, so every global file the run leaves is checked.
    const QStringList files = QDir(m_folder.filePath(QStringLiteral("Resources")))
                                  .entryList({QStringLiteral("global_config.xml*")}, QDir::Files);
    // Guards against passing with nothing written.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files)
        EXPECT_EQ(fileMode(m_folder.filePath(QStringLiteral("Resources/") + name)), mode_t(0600))
            << name.toStdString();
}

// Covers three writers: first run with no file, a rewrite forced by the build text 0117, and an
// unclosed element that triggers the malformed copy; the generator names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Writers, GlobalFileModeTest,
    ::testing::Values(GlobalFileModeCase{"firstRun", QByteArray()},
                      GlobalFileModeCase{"newBuild", globalFile(QStringLiteral("0117"), QStringLiteral(
                                                         "<LmsIntegration><d2lApplicationKey>k</d2lApplicationKey>"
                                                         "</LmsIntegration>"))},
                      GlobalFileModeCase{"malformed", globalFile(QStringLiteral("117"),
                                                                 QStringLiteral("<LmsIntegration><d2lApplicationKey>"))}),
    [](const ::testing::TestParamInfo<GlobalFileModeCase> &info) { return std::string(info.param.name); });
