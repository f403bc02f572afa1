/*
 * Tests LMSConfig against two files in a temporary working folder: the wizard file, with its CMS
 * connection elements and a CmsInfo element, and the settings file, with one ConfigSettings
 * element. Each test writes the files before building LMSConfig, because construction reads them
 * and may rewrite the settings file. Setters are checked by reading back the whole file. So the
 * layout of the saved document, including attribute order, trailing newline and permissions, is
 * part of what passes. The base64 helpers are checked last, on their own, as an encode/decode
 * pair.
 */
#include "platform/workingfolder.h"
#include "roster/lmsconfig.h"
#include "support/dialoganswerer.h"
#include "support/readonlyfolder.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kWizard = QStringLiteral("Resources/LMS_Wizard.xml");
const QString kConfig = QStringLiteral("Resources/Config.xml");

// Example: wizardFile(" <CMS Type=\"BB\"/>\n") gives "<Wizard>\n <CmsInfo AutoLogin=\"False\"/>\n
// <CMS Type=\"BB\"/>\n</Wizard>\n". Passing "" as info leaves a blank line and no CmsInfo element,
// which one test needs.
QByteArray wizardFile(const QByteArray &connections, const QByteArray &info = "<CmsInfo AutoLogin=\"False\"/>")
{
    return "<Wizard>\n " + info + "\n" + connections + "</Wizard>\n";
}

} // namespace

TEST(LMSConfigFiles, WorkingFolderIsTheBundlesFolderAndBecomesCurrent)
{
    // The bundle path App.app/Contents/MacOS is cut off, so the working folder is the one that
    // holds the bundle.
    EXPECT_EQ(WorkingFolder::fromExecutableDir(QStringLiteral("/A/B/App.app/Contents/MacOS")), "/A/B");
    TempWorkingFolder folder;
    // The current directory is moved elsewhere first, so the check below proves that building
    // LMSConfig switches it back to the working folder.
    QDir::setCurrent(QDir::tempPath());
    folder.writeFile(kWizard, wizardFile(" <CMS Type=\"BB\"/>\n"));
    LMSConfig config;
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
    EXPECT_TRUE(config.doesFileExist());
    EXPECT_EQ(config.getLmsType(), "BB");
}

TEST(LMSConfigFiles, ConnectionsAreReadAsTheFieldRulesSay)
{
    TempWorkingFolder folder;
    folder.writeFile(kWizard,
                     wizardFile(" <CMS Type=\"  moodle \" Desc=\" Campus Moodle \" URL=\" https://m.example/ \" "
                                "UserName=\"w6lsYQ==\" Pwd=\"cCthJnM=\" ShowSetupWarning=\" true \"/>\n"
                                " <CMS Desc=\"No type\" ShowSetupWarning=\"no\"/>\n"
                                " <CMS Type=\"d2l\" D2LApplicationID=\" QVBQ \" D2LApplicationKey=\" a2V5 \" "
                                "Canvas_UploadScoreToSection=\"TRUE\" ShowSetupWarning=\"\"/>\n"
                                " <CMS Type=\"CANVAS\" ShowSetupWarning=\"False\" UseCustomKeys_Canvas=\"true\" "
                                "D2LDisplayNameFirstIndex=\" 2 \" D2LForceAPIVersion=\" 1.9 \"/>\n"));
    LMSConfig config;
    // The list starts with two stale entries. The three results (not five) show that the call
    // replaces the contents. They also show that the CMS element without a Type is left out.
    QList<AdminWizardConfig> list{AdminWizardConfig(), AdminWizardConfig()};
    config.getAdminWizardConfig(list);
    ASSERT_EQ(list.size(), 3);
    // Type is trimmed and upper-cased, URL is trimmed, and Desc keeps its spaces in this list.
    EXPECT_EQ(list[0].lmsType, "MOODLE");
    EXPECT_EQ(list[0].lmsDescription, " Campus Moodle ");
    EXPECT_EQ(list[0].lmsURL, "https://m.example/");
    EXPECT_EQ(list[0].username, QString::fromUtf8("éla"));
    EXPECT_EQ(list[0].password, "p+a&s");
    EXPECT_TRUE(list[0].showSetupWarning);
    EXPECT_EQ(list[1].lmsType, "D2L");
    EXPECT_EQ(list[1].d2lApplicationID, "APP");
    EXPECT_EQ(list[1].d2lApplicationKey, "key");
    EXPECT_TRUE(list[1].canvasUploadScoreToSection);
    // An empty ShowSetupWarning reads as true, like " true ". Only "False" on the last element
    // turns it off.
    EXPECT_TRUE(list[1].showSetupWarning);
    // With no display-index attributes, the first-name and last-name indexes default to "0" and
    // "1".
    EXPECT_EQ(list[1].d2lDisplayFirstNameIndex, "0");
    EXPECT_EQ(list[1].d2lDisplayLastNameIndex, "1");
    EXPECT_FALSE(list[2].showSetupWarning);
    EXPECT_TRUE(list[2].useCustomKeys_Canvas);
    EXPECT_FALSE(list[2].canvasUploadScoreToSection);
    EXPECT_EQ(list[2].d2lDisplayFirstNameIndex, "2");
    EXPECT_EQ(list[2].d2lForceAPIVersion, "1.9");
    EXPECT_EQ(config.getLmsType(), "MOODLE");
    // Unlike the connection list, the description list keeps the element that has no Type, and its
    // values are trimmed.
    EXPECT_EQ(config.getLmsDescriptionList(), (QStringList{"Campus Moodle", "No type"}));
    // Raw attribute values are returned in document order, and elements without the attribute are
    // skipped.
    EXPECT_EQ(config.getAttributeValueList(QStringLiteral("Type")), (QStringList{"moodle", "d2l", "CANVAS"}));
}

TEST(LMSConfigFiles, AnUnknownFirstTypeIsReturnedAsStored)
{
    TempWorkingFolder folder;
    folder.writeFile(kWizard, wizardFile(" <CMS Type=\" Angel \"/>\n"));
    // Known types come back upper-cased; this unknown one keeps its case and its spaces.
    EXPECT_EQ(LMSConfig().getLmsType(), " Angel ");
}

// Every case starts from the same two-element file, changes element 1 (or CmsInfo), and compares
// the whole file. In the expected strings, attributes come out sorted by name, so D2L_Userid lands
// before Desc and the lower-case names come last.
TEST(LMSConfigFiles, SettersRewriteTheWholeFileOwnerOnly)
{
    struct Case
    {
        const char *name;
        std::function<bool(LMSConfig &)> set;
        QByteArray second;    // the second CMS element afterwards
        QByteArray info;      // the CmsInfo element afterwards
    };
    const QList<Case> cases{
        {"user name", [](LMSConfig &c) { return c.setUsername(QString::fromUtf8("  jü "), 1); },
         "<CMS Desc=\"x\" UserName=\"ICBqw7wg\"/>", "<CmsInfo AutoLogin=\"False\"/>"},
        {"password", [](LMSConfig &c) { return c.setPassword(QStringLiteral("p&ss"), 1); },
         "<CMS Desc=\"x\" Pwd=\"cCZzcw==\"/>", "<CmsInfo AutoLogin=\"False\"/>"},
        {"admin key", [](LMSConfig &c) { return c.setAdminSsoKey(QStringLiteral("tok"), 1); },
         "<CMS Desc=\"x\" ssoKey=\"dG9r\"/>", "<CmsInfo AutoLogin=\"False\"/>"},
        {"security key", [](LMSConfig &c) { return c.setInstructorSSO(QString(), 1); },
         "<CMS Desc=\"x\" instSSOKey=\"\"/>", "<CmsInfo AutoLogin=\"False\"/>"},
        {"user ID", [](LMSConfig &c) { return c.setD2LuserID(QStringLiteral("U1"), 1); },
         "<CMS D2L_Userid=\"VTE=\" Desc=\"x\"/>", "<CmsInfo AutoLogin=\"False\"/>"},
        {"user key", [](LMSConfig &c) { return c.setD2LUserKey(QStringLiteral("k"), 1); },
         "<CMS D2L_Userkey=\"aw==\" Desc=\"x\"/>", "<CmsInfo AutoLogin=\"False\"/>"},
        {"setup warning", [](LMSConfig &c) { return c.setShowSetupWarning(false, 1); },
         "<CMS Desc=\"x\" ShowSetupWarning=\"False\"/>", "<CmsInfo AutoLogin=\"False\"/>"},
        {"attribute", [](LMSConfig &c) { return c.setAttributeValue(QStringLiteral(" Extra "), QStringLiteral(" v "), 1); },
         "<CMS Desc=\"x\" Extra=\"v\"/>", "<CmsInfo AutoLogin=\"False\"/>"},
        {"auto log-in", [](LMSConfig &c) { return c.setAutoLogin(true); },
         "<CMS Desc=\"x\"/>", "<CmsInfo AutoLogin=\"True\"/>"},
    };
    // A fresh folder per case keeps one setter's write from leaking into the next comparison.
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        TempWorkingFolder folder;
        folder.writeFile(kWizard, wizardFile(" <CMS Type=\"BB\"/>\n <CMS Desc=\"x\"/>\n"));
        LMSConfig config;
        EXPECT_TRUE(each.set(config));
        EXPECT_EQ(folder.readFile(kWizard),
                  "<Wizard>\n " + each.info + "\n <CMS Type=\"BB\"/>\n " + each.second + "\n</Wizard>\n");
        // After each save the file is readable and writable by its owner only.
        EXPECT_EQ(QFileInfo(folder.filePath(kWizard)).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
}

TEST(LMSConfigFiles, SettersThatCannotWriteChangeNothing)
{
    TempWorkingFolder folder;
    const QByteArray original = wizardFile(" <CMS Type=\"BB\"/>\n <CMS/>\n <CMS Type=\"SAKAI\"/>\n", "");
    folder.writeFile(kWizard, original);
    {
        LMSConfig config;
        // Index 5 is past the three CMS elements, so the setter fails and the file stays byte for
        // byte the same.
        EXPECT_FALSE(config.setShowSetupWarning(false, 5));
        EXPECT_EQ(folder.readFile(kWizard), original);
        // No CmsInfo: the document is saved, but no attribute changes.
        EXPECT_TRUE(config.setAutoLogin(true));
        EXPECT_FALSE(folder.readFile(kWizard).contains("AutoLogin"));
        EXPECT_FALSE(config.getAutoLogin());
    }
    // A damaged file is read as far as it goes but never written back.
    const QByteArray damaged = "<Wizard><CmsInfo AutoLogin=\"True\"/><CMS Type=\"BB\" UserName=\"dQ==\"/><CMS";
    folder.writeFile(kWizard, damaged);
    {
        LMSConfig config;
        EXPECT_FALSE(config.setUsername(QStringLiteral("x"), 0));
        EXPECT_FALSE(config.setAutoLogin(false));
        EXPECT_EQ(folder.readFile(kWizard), damaged);
    }
    // A folder in the file's place: the write fails and says so.
    QFile::remove(folder.filePath(kWizard));
    folder.writeFile(kWizard, wizardFile(" <CMS Type=\"BB\"/>\n"));
    LMSConfig config;
    QFile::remove(folder.filePath(kWizard));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(kWizard)));
    EXPECT_FALSE(config.setPassword(QStringLiteral("p"), 0));
    EXPECT_FALSE(config.setAutoLogin(true));
    EXPECT_TRUE(QFileInfo(folder.filePath(kWizard)).isDir());
}

// With no wizard file, every getter returns its empty or false default. The setters fail rather
// than create the file, and the settings file stays untouched.
TEST(LMSConfigFiles, WithoutTheWizardFileNothingIsCreated)
{
    TempWorkingFolder folder;
    folder.writeFile(kConfig, "<ConfigSettings ShowSavePasswordOption=\"True\"/>");
    LMSConfig config;
    QList<AdminWizardConfig> list{AdminWizardConfig()};
    config.getAdminWizardConfig(list);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(config.getLmsDescriptionList().isEmpty());
    EXPECT_EQ(config.getLmsType(), "");
    EXPECT_FALSE(config.getAutoLogin());
    EXPECT_FALSE(config.getHideShowSavePasswordOption());
    EXPECT_FALSE(config.setUsername(QStringLiteral("u"), 0));
    EXPECT_FALSE(config.setAutoLogin(true));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(kWizard)));
    EXPECT_EQ(folder.readFile(kConfig), "<ConfigSettings ShowSavePasswordOption=\"True\"/>");
    // The file appearing later is read by the next connection operation.
    folder.writeFile(kWizard, wizardFile(" <CMS Type=\"sakai\"/>\n"));
    config.getAdminWizardConfig(list);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].lmsType, "SAKAI");
}

// ShowCourseID holds "flag|delimiter". Both parts are trimmed, and the flag matches "true" in any
// case. In " true |:|x" only the second field becomes the delimiter, giving ":". A blank caption
// falls back to "Course Offering", and "yes" is not true.
TEST(LMSConfigFiles, SettingsFileGettersAndTheirDefaults)
{
    struct Case
    {
        QByteArray attributes;
        bool showId;
        QString delimiter;
        bool published;
        bool savePassword;
        QString caption;
    };
    const QList<Case> cases{
        {"ShowCourseID=\"True\" ShowPublishedCoursesOnly=\" true \" ShowSavePasswordOption=\"TRUE\"", true, "",
         true, true, "Course Offering"},
        {"ShowCourseID=\"FALSE| - \" CourseOfferingCaption=\"   \"", false, "-", false, false, "Course Offering"},
        {"ShowCourseID=\"\" CourseOfferingCaption=\" Section \" ShowPublishedCoursesOnly=\"yes\"", false, "", false,
         false, "Section"},
        {"ShowCourseID=\" true |:|x\"", true, ":", false, false, "Course Offering"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.attributes.constData());
        TempWorkingFolder folder;
        folder.writeFile(kConfig, "<ConfigSettings " + each.attributes + "/>");
        LMSConfig config;
        EXPECT_EQ(config.config_GetShowCourseID(), each.showId);
        EXPECT_EQ(config.config_GetCourseOfferingDelemiter(), each.delimiter);
        EXPECT_EQ(config.config_GetPublishedCourseSetting(), each.published);
        EXPECT_EQ(config.config_GetShowSavePasswordOptionSetting(), each.savePassword);
        EXPECT_EQ(config.config_getCourseOfferingCaption(), each.caption);
    }
    // With no settings file in the new folder, every getter gives the same defaults as blank
    // values.
    TempWorkingFolder none;
    LMSConfig config;
    EXPECT_FALSE(config.config_GetShowCourseID());
    EXPECT_EQ(config.config_GetCourseOfferingDelemiter(), "");
    EXPECT_FALSE(config.config_GetPublishedCourseSetting());
    EXPECT_FALSE(config.config_GetShowSavePasswordOptionSetting());
    EXPECT_EQ(config.config_getCourseOfferingCaption(), "Course Offering");
}

TEST(LMSConfigFiles, SettingsFileIsReadAfreshAndWrittenWhole)
{
    TempWorkingFolder folder;
    folder.writeFile(kConfig, "<?xml version=\"1.0\"?>\n<ConfigSettings ShowCourseID=\"False|:\"/>");
    LMSConfig config;
    EXPECT_FALSE(config.config_GetShowCourseID());
    // The settings file is read again on each getter call, so this rewrite is seen by the same
    // object.
    folder.writeFile(kConfig, "<ConfigSettings ShowCourseID=\"True|:\"/>");
    EXPECT_TRUE(config.config_GetShowCourseID());
    EXPECT_TRUE(config.config_setAttributeValue(QStringLiteral("AuthUserName"), QString()));
    // The write adds the new attribute in name order and ends the file with a newline.
    EXPECT_EQ(folder.readFile(kConfig), "<ConfigSettings AuthUserName=\"\" ShowCourseID=\"True|:\"/>\n");
    // A settings file that does not parse is left as it is.
    folder.writeFile(kConfig, "<ConfigSettings ShowCourseID=");
    // An unparsable settings file makes the setter fail without touching it.
    EXPECT_FALSE(config.config_setAttributeValue(QStringLiteral("ShowCourseID"), QStringLiteral("True")));
    EXPECT_EQ(folder.readFile(kConfig), "<ConfigSettings ShowCourseID=");
}

// Construction sets ShowSavePasswordOption to the opposite of CmsInfo's
// HideShowSavePasswordOption. It keeps the XML declaration and reorders the attributes by name.
TEST(LMSConfigFiles, ConstructionMakesTheSaveOptionFollowThePreset)
{
    TempWorkingFolder folder;
    const QByteArray config = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<ConfigSettings ShowSavePasswordOption=\"True\" ShowCourseID=\"True|:\"/>\n";
    folder.writeFile(kConfig, config);
    folder.writeFile(kWizard, wizardFile(" <CMS Type=\"BB\"/>\n", "<CmsInfo HideShowSavePasswordOption=\"TRUE\"/>"));
    LMSConfig first;
    EXPECT_TRUE(first.getHideShowSavePasswordOption());
    EXPECT_FALSE(first.config_GetShowSavePasswordOptionSetting());
    EXPECT_EQ(folder.readFile(kConfig), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<ConfigSettings ShowCourseID=\"True|:\" ShowSavePasswordOption=\"False\"/>\n");
    folder.writeFile(kWizard, wizardFile(" <CMS Type=\"BB\"/>\n", "<CmsInfo/>"));
    LMSConfig second;
    // The first object wrote "False"; with the hide flag gone, the second writes "True" back.
    EXPECT_TRUE(second.config_GetShowSavePasswordOptionSetting());
    // Without a readable settings file the constructor writes none.
    QFile::remove(folder.filePath(kConfig));
    LMSConfig third;
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(kConfig)));
    // An empty settings file does not parse, so construction leaves it empty, as it leaves a
    // missing one missing.
    folder.writeFile(kConfig, "");
    LMSConfig fourth;
    EXPECT_EQ(folder.readFile(kConfig), "");
}

// The rewrite of Config.xml that building the object makes, in a read-only
// folder: the old file stays and the write failure is shown, once for a run
// of failed rewrites (most callers build an object per call).
TEST(LMSConfigFiles, AConfigRewriteThatCannotBeWrittenIsShownOnceAndKeepsTheOldFile)
{
    TempWorkingFolder folder;
    const QByteArray config = "<ConfigSettings ShowSavePasswordOption=\"True\"/>\n";
    folder.writeFile(kConfig, config);
    folder.writeFile(kWizard, wizardFile(" <CMS Type=\"BB\"/>\n", "<CmsInfo HideShowSavePasswordOption=\"TRUE\"/>"));
    // The answerer presses Ok on each dialog shown and records its count and texts.
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    {
        ReadOnlyFolder readOnly(folder.filePath(QStringLiteral("Resources")));
        ASSERT_TRUE(readOnly.isReadOnly());
        LMSConfig first;
        LMSConfig second;
        // The failed write left "True" on disk, and the getter reads that file afresh.
        EXPECT_TRUE(second.config_GetShowSavePasswordOptionSetting());
    }
    // Two objects each failed the rewrite, but only one dialog appeared.
    EXPECT_EQ(answerer.answeredCount(), 1);
    const QString seen = answerer.seenTexts().join(QLatin1Char('\n'));
    EXPECT_TRUE(seen.contains(QStringLiteral("Error writing to disk"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("Unable to save the LMS settings."))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("Config.xml"))) << seen.toStdString();
    EXPECT_EQ(folder.readFile(kConfig), config);
    // Writable again, the rewrite is made.
    LMSConfig third;
    // Once the folder is writable again, construction stores the "False" that follows from the
    // hide flag.
    EXPECT_FALSE(third.config_GetShowSavePasswordOptionSetting());
}

TEST(LMSConfigFiles, Base64Pair)
{
    EXPECT_EQ(LMSConfig::base64_Encode(QString()), "");
    EXPECT_EQ(LMSConfig::base64_Encode(QString::fromUtf8("é+/")), "w6krLw==");
    // Decoding skips line breaks and spaces, so wrapped stored values still decode.
    EXPECT_EQ(LMSConfig::base64_Decode(QStringLiteral("w6kr\n Lw ==")), QString::fromUtf8("é+/"));
    EXPECT_EQ(LMSConfig::base64_Decode(QStringLiteral("c2VjcmV0")), LMSConfig::base64_Decode(QStringLiteral("c2Vj\r\ncmV0")));
    // Decoding stops at a zero byte and never fails on rubbish.
    EXPECT_EQ(LMSConfig::base64_Decode(QStringLiteral("YQBi")), "a");
    EXPECT_EQ(LMSConfig::base64_Decode(QStringLiteral("%%%")), "");
    // Round trips cover URL-reserved characters and text outside ASCII.
    for (const QString &text : {QStringLiteral("pa ss&word=+"), QString::fromUtf8("Ñúñez ✓")})
        EXPECT_EQ(LMSConfig::base64_Decode(LMSConfig::base64_Encode(text)), text);
}
