/*
 * Tests TallyoSettings through SettingsFixture: the default config.csv written for a new course,
 * setters that keep both a typed value and a stored text per key, the validation patterns, loading
 * courses and the global CSV, session names chosen against existing session files and a
 * replaceable clock, the CocoaAppNapController hold, the signals, and the fatal exit on a missing
 * course folder. Many tests make course folders with makeCourse and compare the bytes read back
 * through courseConfig; settings() hands out one object per test unless m_settings is reset.
 */
#include "settingsfixture.h"

#include "platform/cocoaappnapcontroller.h"
#include "platform/workingfolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>

#include <cstdlib>
#include <functional>

namespace {

// The lines a new course's config.csv must hold, in this order; the three lines with an empty name
// belong to that order, and COURSENAME carries the folder name of the course the test makes. The
// SESSIONNAME line is left out because its value follows the clock, and the test matches it on its
// own right after these.
const char *const kDefaultCourseLines[] = {
    "\"TimerMode\",\"Up\"",
    "\"Timer\",\"\"",
    "\"InstructorRemote\",\"\"",
    "\"Frequency1\",\"A\"",
    "\"Frequency2\",\"A\"",
    "\"FrequencyAlert\",\"0\"",
    "\"SessionPoints\",\"Sum\"",
    "\"PerformanceMaxPoints\",\"1.00\"",
    "\"ParticipationPoints\",\"1.00\"",
    "\"PerformanceAnyChoice\",\"0.00\"",
    "\"PerformanceCorrectChoice\",\"1.00\"",
    "\"ResultsMC\",\"Color\"",
    "\"ParticipationRequirement\",\"1\"",
    "\"basemc\",\"num\"",
    "\"BaseMultiple\",\"0\"",
    "\"basenum\",\"num\"",
    "\"BaseNum2\",\"0\"",
    "\"BaseNum1\",\"1\"",
    "\"basealpha\",\"num\"",
    "\"BaseAlpha2\",\"0\"",
    "\"BaseAlpha1\",\"1\"",
    "\"CommandBarTop\",\"100\"",
    "\"CommandBarLeft\",\"200\"",
    "\"GraphWidth\",\"700\"",
    "\"GraphHeight\",\"400\"",
    "\"WelcomeMessage\",\"\"",
    "\"ResultsNum\",\"categorized\"",
    "\"NumSig\",\"7\"",
    "\"NumBins\",\"2\"",
    "\"ShowStandardDeviation\",\"false\"",
    "\"AlphaSig\",\"15\"",
    "\"CMS\",\"General\"",
    "\"WebCode\",\"\"",
    "\"OnlyRegistered\",\"false\"",
    "\"LMSAdminWizardIndex\",\"0\"",
    "\"CLASSREGISTRATIONDetails\",\"NameAndID\"",
    "\"CLASSREGISTRATIONSeconds\",\"30\"",
    "\"CLASSREGISTRATIONStudents\",\"Hold\"",
    "\"TallyoVu\",\"false\"",
    "\"TallyoVuFeedbackCorrect\",\"false\"",
    "\"TallyoVuFeedbackChart\",\"false\"",
    "\"CommandBarSize\",\"normal\"",
    "\"Language\",\"\"",
    "\"ShowLanguageSelection\",\"false\"",
    "\"PreventAppNap\",\"true\"",
    "\"CheckNetworkInPolling\",\"false\"",
    "\"IgnoreRegSslError\",\"false\"",
    "\"SelectedCourseMapForLMS\",\"\"",
    "\"LongAnswerPolling\",\"false\"",
    "\"\",\"false\"",
    "\"\",\"true\"",
    "\"CourseId\",\"\"",
    "\"\",\"true\"",
    "\"ShowRegisteredRemoteOnly\",\"false\"",
    "\"ResultsNumSort\",\"SortByPopular\"",
    "\"UploadZeroAsZero\",\"false\"",
    "\"UploadAbsentAsZero\",\"false\"",
    "\"SelfPacedProgressAlertShow\",\"true\"",
    "\"COURSENAME\",\"Biology\"",
};

// Builds one "name","value" line with a line feed and no escaping, so tests can write config files
// by hand with exactly the bytes they choose.
QByteArray line(const QString &name, const QString &value)
{
    return QStringLiteral("\"%1\",\"%2\"\n").arg(name, value).toUtf8();
}

} // namespace

using TallyoSettingsTest = SettingsFixture;

TEST_F(TallyoSettingsTest, NewCourseGetsEveryDefaultLineInKeyOrder)
{
    const QString course = makeCourse(QStringLiteral("Biology"));
    // The course has no config.csv yet, so selecting it and saving writes the defaults.
    settings().setCurrentCoursePath(course);
    ASSERT_TRUE(settings().savePersistence(course));

    const QStringList lines = QString::fromUtf8(courseConfig(QStringLiteral("Biology"))).split(QLatin1Char('\n'));
    const int expectedCount = int(sizeof(kDefaultCourseLines) / sizeof(kDefaultCourseLines[0]));
    ASSERT_EQ(lines.size(), expectedCount + 2); // the session name line and the empty text after the last line feed
    for (int i = 0; i < expectedCount; ++i)
        EXPECT_EQ(lines.at(i), QString::fromLatin1(kDefaultCourseLines[i])) << "line " << i;
    // The session line is L followed by ten digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\"SESSIONNAME\",\"L\\d{10}\"$"))
                    .match(lines.at(expectedCount))
                    .hasMatch());
    EXPECT_TRUE(lines.last().isEmpty());
}

TEST_F(TallyoSettingsTest, FreshStoreHoldsTheDefaults)
{
    TallyoSettings &s = settings();
    // Even with no course chosen the store holds a generated session name and its defaults: the
    // timer is 0 with empty text, and the LMS type value 1 sits beside the text General.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^L\\d{10}$")).match(s.getSessionName()).hasMatch());
    EXPECT_EQ(s.getTimerTime(), 0u);
    EXPECT_EQ(s.storedText(TallyoSettings::Timer), QString());
    EXPECT_EQ(s.getLMSType(), 1u);
    EXPECT_EQ(s.storedText(TallyoSettings::Cms), QStringLiteral("General"));
    EXPECT_EQ(s.getDefaultLmsType(), QStringLiteral("General"));
    // These keys have no stored text at all until something sets them, unlike the keys written
    // with empty text in the default file.
    for (int key : {TallyoSettings::GraphTop, TallyoSettings::GraphLeft, TallyoSettings::LmsSelectedSection})
        EXPECT_FALSE(s.hasStoredText(key)) << key;
    EXPECT_FALSE(s.getMcPollingOnly());
    EXPECT_TRUE(s.getMobileTab());
    EXPECT_TRUE(s.getCheckFreqInUse());
    EXPECT_TRUE(s.getPreventAppNap());
    EXPECT_TRUE(s.getCurrentCoursePath().isEmpty());
    // Building the object has left global_config.xml in Resources of the working folder.
    EXPECT_TRUE(QFile::exists(m_folder.filePath(QStringLiteral("Resources/global_config.xml"))));
}

TEST_F(TallyoSettingsTest, SettersStoreValueAndText)
{
    TallyoSettings &s = settings();
    // One row per setter: the lambda changes the shared object, and the row names the key to read,
    // the typed value it must hold and its stored text.
    struct Case {
        std::function<void()> set;
        int key;
        QVariant value;
        QString text;
    };
    // Times are minutes and seconds with two digits each, growing past 99 minutes: 65 gives
    // "01:05", 6000 gives "100:00", 0 an empty text, and "02:30" parses to 150. Some keys keep a
    // value and a text that differ, such as NumSig 8 with "7" or FrequencyAlert 4 with "-1".
    // Out-of-range input falls back: setNumSort(7) stores 0, setMcBaseDisplay(9) stores 0 and
    // setLMSRegFlags(-1) stores 3, while setLMS(8) stores 8 with an empty text.
    const Case cases[] = {
        {[&] { s.setTimerTime(0u); }, TallyoSettings::Timer, 0u, QString()},
        {[&] { s.setTimerTime(65u); }, TallyoSettings::Timer, 65u, QStringLiteral("01:05")},
        {[&] { s.setTimerTime(600u); }, TallyoSettings::Timer, 600u, QStringLiteral("10:00")},
        {[&] { s.setTimerTime(3599u); }, TallyoSettings::Timer, 3599u, QStringLiteral("59:59")},
        {[&] { s.setTimerTime(6000u); }, TallyoSettings::Timer, 6000u, QStringLiteral("100:00")},
        {[&] { s.setTimerTime(QStringLiteral("02:30")); }, TallyoSettings::Timer, 150u, QStringLiteral("02:30")},
        {[&] { s.setNumericPrecision(8); }, TallyoSettings::NumSig, 8u, QStringLiteral("7")},
        {[&] { s.setNumBins(5); }, TallyoSettings::NumBins, 5u, QStringLiteral("2")},
        {[&] { s.setAlphaPrecision(16); }, TallyoSettings::AlphaSig, 16u, QStringLiteral("15")},
        {[&] { s.setFreqAlert(1); }, TallyoSettings::FrequencyAlert, 1u, QStringLiteral("3")},
        {[&] { s.setFreqAlert(4); }, TallyoSettings::FrequencyAlert, 4u, QStringLiteral("-1")},
        {[&] { s.setMaxPoints(2.5f); }, TallyoSettings::PerformanceMaxPoints, 2.5f, QStringLiteral("2.50")},
        {[&] { s.setSessionPoints(true); }, TallyoSettings::SessionPoints, true, QStringLiteral("Max")},
        {[&] { s.setChartColor(false); }, TallyoSettings::ResultsMC, false, QStringLiteral("MonoChrome")},
        {[&] { s.setChartType(false); }, TallyoSettings::ResultsNum, false, QStringLiteral("distributed")},
        {[&] { s.setToolBarSize(false); }, TallyoSettings::CommandBarSize, false, QStringLiteral("small")},
        {[&] { s.setLMSRegStudentsDrop(true); }, TallyoSettings::RegStudents, true, QStringLiteral("Drop")},
        {[&] { s.setInstructorRemoteId(QStringLiteral("ab12cd34")); }, TallyoSettings::InstructorRemote,
         QStringLiteral("AB12CD34"), QStringLiteral("AB12CD34")},
        {[&] { s.setFrequency1(QLatin1Char('b')); }, TallyoSettings::Frequency1, QChar(QLatin1Char('B')),
         QStringLiteral("B")},
        {[&] { s.setLMS(8); }, TallyoSettings::Cms, 8u, QString()},
        {[&] { s.setLMS(6); }, TallyoSettings::Cms, 6u, QStringLiteral("MOODLE")},
        {[&] { s.setLMSRegFlags(-1); }, TallyoSettings::RegDetails, 3, QStringLiteral("NameAndID")},
        {[&] { s.setLMSRegFlags(2); }, TallyoSettings::RegDetails, 2, QStringLiteral("ID")},
        {[&] { s.setNumSort(1); }, TallyoSettings::ResultsNumSort, 1u, QStringLiteral("SortInNumeric")},
        {[&] { s.setNumSort(7); }, TallyoSettings::ResultsNumSort, 0u, QStringLiteral("SortByPopular")},
        {[&] { s.setMcBaseDisplay(2); }, TallyoSettings::BaseMc, 2u, QStringLiteral("numandperc")},
        {[&] { s.setMcBaseDisplay(9); }, TallyoSettings::BaseMc, 0u, QStringLiteral("num")},
        {[&] { s.setMcDetail(10); }, TallyoSettings::BaseMultiple, 10u, QStringLiteral("2")},
        {[&] { s.setMcDetail(7); }, TallyoSettings::BaseMultiple, 2u, QStringLiteral("0")},
        {[&] { s.setMcDetailParse(1); }, TallyoSettings::BaseMultiple, 5u, QStringLiteral("1")},
        {[&] { s.helperSecNumAlphaVal(TallyoSettings::BaseNumSec, 7); }, TallyoSettings::BaseNumSec, 2u,
         QStringLiteral("0")},
        {[&] { s.helperTopNumAlphaIdx(TallyoSettings::BaseNumTop, 9); }, TallyoSettings::BaseNumTop, 2u,
         QStringLiteral("1")},
        {[&] { s.helperTopNumAlphaVal(TallyoSettings::BaseAlphaTop, 5); }, TallyoSettings::BaseAlphaTop, 5u,
         QStringLiteral("4")},
        {[&] { s.helperBaseDisplayNumAlphaVal(TallyoSettings::BaseAlpha, QStringLiteral("PERC")); },
         TallyoSettings::BaseAlpha, 1u, QStringLiteral("perc")},
        {[&] { s.setParticipationRequirementFromSett(0); }, TallyoSettings::ParticipationRequirement, 3u,
         QStringLiteral("3")},
        {[&] { s.setParticipationRequirementFromSett(1); }, TallyoSettings::ParticipationRequirement, 0u,
         QStringLiteral("0")},
        {[&] { s.setSelectedCourseMapForLms(QStringLiteral(" 12|Bio ")); }, TallyoSettings::LmsSelectedCourse,
         QStringLiteral(" 12|Bio "), QStringLiteral(" 12|Bio ")},
    };
    // Rows run in order on one object, so a row sees the state the rows before it left.
    for (const Case &c : cases) {
        c.set();
        EXPECT_EQ(s.storedText(c.key), c.text) << c.key;
        EXPECT_EQ(s.typedValue(c.key), c.value) << c.key;
    }
    // After the timer rows TimerMode reads Down; the course map getter returns the stored " 12|Bio
    // " trimmed, and a frequency index with no letter gives a null QChar.
    EXPECT_EQ(s.storedText(TallyoSettings::TimerMode), QStringLiteral("Down"));
    EXPECT_EQ(s.getSelectedCourseMapForLms(), QStringLiteral("12|Bio"));
    EXPECT_EQ(s.getFrequency(3), QChar());
}

TEST_F(TallyoSettingsTest, DerivedGettersConvertStoredForms)
{
    TallyoSettings &s = settings();
    // Requirement codes map to indexes: 0 to 2 move up by one, 3 gives 0, 4 stays 4, and an
    // unknown code such as 7 gives 0.
    const struct { unsigned int code; unsigned int index; } requirements[] = {
        {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 4}, {7, 0}};
    for (const auto &r : requirements) {
        s.setParticipationRequirement(r.code);
        EXPECT_EQ(s.getParticipationRequirementSett(), r.index) << r.code;
    }
    // A stored 10 is found at index 2 and read back as 10.
    s.helperSecNumAlphaVal(TallyoSettings::BaseNumSec, 10);
    EXPECT_EQ(s.getNumSecIdx(), 2u);
    EXPECT_EQ(s.getNumSec(), 10u);
    s.setInstructorRemoteId(QString());
    EXPECT_EQ(s.getInstructorRemoteId(), QString());
}

TEST_F(TallyoSettingsTest, FrequencyLettersAreCheckedAndBothMustPass)
{
    TallyoSettings &s = settings();
    // 'E' is refused, and the first frequency keeps its default 'A'.
    EXPECT_FALSE(s.setFrequency1(QLatin1Char('E')));
    EXPECT_EQ(s.getFrequency(1), QChar(QLatin1Char('A')));
    // A refused first letter is a refusal even when the second one passes.
    EXPECT_FALSE(s.setFrequencies(QLatin1Char('Z'), QLatin1Char('c')));
    EXPECT_EQ(s.getFrequency(1), QChar(QLatin1Char('A')));
    // The second letter was applied and upper-cased though the call as a whole reported failure.
    EXPECT_EQ(s.getFrequency(2), QChar(QLatin1Char('C')));
    EXPECT_TRUE(s.setFrequencies(QLatin1Char('d'), QLatin1Char('b')));
    // Both letters pass, and the first one's stored text is the upper-case 'D'.
    EXPECT_EQ(s.storedText(TallyoSettings::Frequency1), QStringLiteral("D"));
}

TEST_F(TallyoSettingsTest, UnknownFrequencyAlertModeKeepsValueAndTextTogether)
{
    TallyoSettings &s = settings();
    // Mode 9 is refused, so value and text both stay as mode 2 left them rather than drifting
    // apart.
    s.setFreqAlert(2);
    s.setFreqAlert(9);
    EXPECT_EQ(s.getFreqAlert(), 2u);
    EXPECT_EQ(s.storedText(TallyoSettings::FrequencyAlert), QStringLiteral("2"));
}

TEST_F(TallyoSettingsTest, AppNapControllerFollowsTheSetting)
{
    // heldActivities is read before the object exists and compared against that count. Building
    // the object takes one hold, true again keeps one, false releases it, a second false changes
    // nothing but the stored text, and two calls of defaultSettingsValues take the hold back only
    // once.
    const int before = CocoaAppNapController::heldActivities();
    TallyoSettings &s = settings();
    EXPECT_EQ(CocoaAppNapController::heldActivities(), before + 1);
    s.setPreventAppNap(true);
    EXPECT_EQ(CocoaAppNapController::heldActivities(), before + 1);
    s.setPreventAppNap(false);
    EXPECT_EQ(CocoaAppNapController::heldActivities(), before);
    s.setPreventAppNap(false);
    EXPECT_EQ(s.storedText(TallyoSettings::PreventAppNap), QStringLiteral("false"));
    s.defaultSettingsValues();
    s.defaultSettingsValues();
    EXPECT_EQ(CocoaAppNapController::heldActivities(), before + 1);
}

TEST_F(TallyoSettingsTest, ValidateFollowsTheKeyPatterns)
{
    TallyoSettings &s = settings();
    // In these rows a section name of nine characters, or one with a hyphen or dot, fails while
    // "Sec 1" passes; a welcome message passes in upper case with digits and spaces but not in
    // mixed case; a timer needs two digits on each side, so "99:99" passes; a remote id of eight
    // characters passes and seven fail. Word keys accept any case, ShowStandardDeviation only a
    // lower-case boolean, and McPollingOnly, MobileTab and CheckFreqInUse refuse even that. Max
    // points take a sign but not a bare trailing point.
    const struct { int key; const char *text; bool valid; } cases[] = {
        {TallyoSettings::LmsSelectedCourse, "", true},
        {TallyoSettings::LmsSelectedCourse, "anything, at all.", true},
        {TallyoSettings::CourseId, "", true},
        {TallyoSettings::LmsSelectedSection, "abcdefghi", false},
        {TallyoSettings::LmsSelectedSection, "a-b", false},
        {TallyoSettings::LmsSelectedSection, "a.b", false},
        {TallyoSettings::LmsSelectedSection, "Sec 1", true},
        {TallyoSettings::WelcomeMessage, "HELLO 12", true},
        {TallyoSettings::WelcomeMessage, "Hello", false},
        {TallyoSettings::SessionPoints, "max", true},
        {TallyoSettings::ResultsMC, "color", true},
        {TallyoSettings::ResultsNum, "CATEGORIZED", true},
        {TallyoSettings::ResultsNumSort, "sortinnumeric", true},
        {TallyoSettings::ShowStandardDeviation, "TRUE", false},
        {TallyoSettings::McPollingOnly, "true", false},
        {TallyoSettings::MobileTab, "false", false},
        {TallyoSettings::CheckFreqInUse, "true", false},
        {TallyoSettings::Timer, "1:30", false},
        {TallyoSettings::Timer, "99:99", true},
        {TallyoSettings::Timer, "100:00", false},
        {TallyoSettings::TimerMode, "UP", false},
        {TallyoSettings::PerformanceMaxPoints, "-1.5", true},
        {TallyoSettings::PerformanceMaxPoints, "1.", false},
        {TallyoSettings::InstructorRemote, "12ab34CD", true},
        {TallyoSettings::InstructorRemote, "12ab34C", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(s.validate(c.key, QString::fromLatin1(c.text)), c.valid) << c.key << " " << c.text;
}

TEST_F(TallyoSettingsTest, ReaderConvertsAndRefusesValues)
{
    // Each row is written as the only line of a config.csv, loaded by selecting its course, and
    // read back through one getter.
    struct Case {
        const char *name;
        const char *text;
        std::function<QVariant(const TallyoSettings &)> get;
        QVariant expected;
    };
    // Stored texts come back as typed values: NumBins "7" gives 10, AlphaSig "15" gives 16 and
    // "16" gives 8, FrequencyAlert "-1" gives 4, "3" gives 1 and "5" gives 0, and BaseNum1 "4"
    // gives 5. Words are read in any case, as "TRUE" and "MAX" show. TimerMode "UP" fails its
    // check and leaves the timer at 0, and a BaseFirmwareVersion line in config.csv leaves the
    // version at 0.
    const Case cases[] = {
        {"ShowStandardDeviation", "TRUE", [](const TallyoSettings &s) { return QVariant(s.getShowMeanAndStd()); }, true},
        {"SessionPoints", "MAX", [](const TallyoSettings &s) { return QVariant(s.getSessionPoints()); }, true},
        {"NumBins", "7", [](const TallyoSettings &s) { return QVariant(s.getNumBins()); }, 10u},
        {"AlphaSig", "15", [](const TallyoSettings &s) { return QVariant(s.getAlphaPrecision()); }, 16u},
        {"AlphaSig", "16", [](const TallyoSettings &s) { return QVariant(s.getAlphaPrecision()); }, 8u},
        {"FrequencyAlert", "-1", [](const TallyoSettings &s) { return QVariant(s.getFreqAlert()); }, 4u},
        {"FrequencyAlert", "3", [](const TallyoSettings &s) { return QVariant(s.getFreqAlert()); }, 1u},
        {"FrequencyAlert", "5", [](const TallyoSettings &s) { return QVariant(s.getFreqAlert()); }, 0u},
        {"CMS", "BB80", [](const TallyoSettings &s) { return QVariant(s.getLMSType()); }, 3u},
        {"CMS", "Moodle", [](const TallyoSettings &s) { return QVariant(s.getLMSType()); }, 1u},
        {"TimerMode", "UP", [](const TallyoSettings &s) { return QVariant(s.getTimerTime()); }, 0u},
        {"Timer", "02:30", [](const TallyoSettings &s) { return QVariant(s.getTimerTime()); }, 150u},
        {"basemc", "numandperc", [](const TallyoSettings &s) { return QVariant(s.getMcBaseDisplay()); }, 2u},
        {"BaseNum1", "4", [](const TallyoSettings &s) { return QVariant(s.getNumTop()); }, 5u},
        {"CLASSREGISTRATIONStudents", "Drop", [](const TallyoSettings &s) { return QVariant(s.getLMSRegStudentsDrop()); },
         true},
        {"SelectedSectionMapForLMS", "", [](const TallyoSettings &s) { return QVariant(s.getSelectedSectionMapForLms()); },
         QString()},
        {"InstructorRemote", "", [](const TallyoSettings &s) { return QVariant(s.getInstructorRemoteId()); }, QString()},
        {"BaseFirmwareVersion", "12", [](const TallyoSettings &s) { return QVariant(s.getBaseFirmwareVersion()); }, 0u},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Names C0, C1 and so on keep every row in its own course folder.
        const QString name = QStringLiteral("C%1").arg(n++);
        const QString course = makeCourse(name, line(QString::fromLatin1(c.name), QString::fromLatin1(c.text)), true);
        // The same object loads every course in turn.
        settings().setCurrentCoursePath(course);
        EXPECT_EQ(c.get(settings()), c.expected) << c.name << " " << c.text;
    }
}

TEST_F(TallyoSettingsTest, FileRoundTripRestoresEveryNamedKey)
{
    TallyoSettings &s = settings();
    const QString first = makeCourse(QStringLiteral("First"));
    s.setCurrentCoursePath(first);
    // A spread of key kinds: a timer, a remote id in lower case, frequency letters, a mode, an LMS
    // number, a position and free texts.
    s.setTimerTime(65u);
    s.setInstructorRemoteId(QStringLiteral("1234abcd"));
    s.setFrequencies(QLatin1Char('C'), QLatin1Char('D'));
    s.setFreqAlert(3);
    s.setNumBins(8);
    s.setLMS(5);
    s.setBarChartTop(12);
    s.setSelectedSectionMapForLms(QStringLiteral("S1"));
    s.setWelcome(QStringLiteral("HI ALL"));
    ASSERT_TRUE(s.savePersistence(first));
    // The export after the save is the reference the reload must reproduce.
    const QString saved = s.exportCSVconfigFile();

    // settings() returns the same object; moving to another course and back makes it load the
    // first course's file again, which must export to the same text.
    TallyoSettings &t = settings();
    t.setCurrentCoursePath(makeCourse(QStringLiteral("Other")));
    t.setCurrentCoursePath(first);
    EXPECT_EQ(t.exportCSVconfigFile(), saved);
    EXPECT_EQ(t.getTimerTime(), 65u);
    EXPECT_EQ(t.getLMSType(), 5u);
}

TEST_F(TallyoSettingsTest, CourseSettingsComeOnlyFromItsOwnFile)
{
    TallyoSettings &s = settings();
    // First holds a remote id, GraphTop, which has no default text, and a name the settings do not
    // know; Second holds only a timer.
    const QString first = makeCourse(QStringLiteral("First"),
                                     line(QStringLiteral("InstructorRemote"), QStringLiteral("AABBCCDD"))
                                         + line(QStringLiteral("GraphTop"), QStringLiteral("33"))
                                         + line(QStringLiteral("HandAdded"), QStringLiteral("kept")),
                                     true);
    const QString second = makeCourse(QStringLiteral("Second"), line(QStringLiteral("Timer"), QStringLiteral("01:00")),
                                      true);
    s.setCurrentCoursePath(first);
    EXPECT_EQ(s.getInstructorRemoteId(), QStringLiteral("AABBCCDD"));
    ASSERT_TRUE(s.savePersistence(first));
    // Lines the settings do not know stay in their own course's file across a save.
    EXPECT_TRUE(courseConfig(QStringLiteral("First")).contains("\"HandAdded\",\"kept\"\n"));

    s.setCurrentCoursePath(second);
    // Choosing Second drops what First loaded: the remote id is empty, GraphTop has no text, and
    // the timer comes from Second's file.
    EXPECT_EQ(s.getInstructorRemoteId(), QString());
    EXPECT_FALSE(s.hasStoredText(TallyoSettings::GraphTop));
    EXPECT_EQ(s.getTimerTime(), 60u);
    ASSERT_TRUE(s.savePersistence(second));
    const QByteArray written = courseConfig(QStringLiteral("Second"));
    // Nothing of First, known or unknown, reaches Second's file.
    EXPECT_FALSE(written.contains("HandAdded"));
    EXPECT_FALSE(written.contains("AABBCCDD"));
}

TEST_F(TallyoSettingsTest, ValuesWithCommasQuotesAndLineBreaksStayInTheirLine)
{
    TallyoSettings &s = settings();
    const QString course = makeCourse(QStringLiteral("Course"));
    s.setCurrentCoursePath(course);
    // The course map carries a comma and quotes, and the course id a line break followed by text
    // shaped like another settings line.
    s.setSelectedCourseMapForLms(QStringLiteral("101|Biology, Section \"A\""));
    s.setCourseId(QStringLiteral("id\n\"InstructorRemote\",\"DEADBEEF"));
    ASSERT_TRUE(s.savePersistence(course));

    const QByteArray written = courseConfig(QStringLiteral("Course"));
    // Inner quotes are doubled on write, and the line break is replaced, so the embedded text
    // cannot start a line of its own.
    EXPECT_TRUE(written.contains("\"SelectedCourseMapForLMS\",\"101|Biology, Section \"\"A\"\"\"\n"));
    EXPECT_FALSE(written.contains("\n\"InstructorRemote\",\"DEADBEEF"));

    s.setCurrentCoursePath(makeCourse(QStringLiteral("Other")));
    s.setCurrentCoursePath(course);
    EXPECT_EQ(s.getSelectedCourseMapForLms(), QStringLiteral("101|Biology, Section \"A\""));
    // The line break reads back as one space and the remote id stays empty, so the embedded text
    // was not taken as a setting.
    EXPECT_EQ(s.getCourseId(), QStringLiteral("id \"InstructorRemote\",\"DEADBEEF"));
    EXPECT_EQ(s.getInstructorRemoteId(), QString());
}

TEST_F(TallyoSettingsTest, CrLfLinesReadLikeLfLines)
{
    // Lines end in CR LF, yet the values read as 120 seconds and 7, so the carriage return does
    // not stay in the text.
    const QString course = makeCourse(QStringLiteral("Dos"),
                                      QByteArray("\"Timer\",\"02:00\"\r\n\"CommandBarTop\",\"7\"\r\n"), true);
    settings().setCurrentCoursePath(course);
    EXPECT_EQ(settings().getTimerTime(), 120u);
    EXPECT_EQ(settings().getToolBarTop(), 7);
}

TEST_F(TallyoSettingsTest, FailedWriteIsReportedAndLeavesTheFileWhole)
{
    TallyoSettings &s = settings();
    // An empty path and a course folder that does not exist are both refused.
    EXPECT_FALSE(s.savePersistence(QString()));
    EXPECT_FALSE(s.savePersistence(m_folder.filePath(QStringLiteral("Classes/Missing"))));

    // config.csv cannot be replaced: a folder stands in its place.
    const QString course = makeCourse(QStringLiteral("Blocked"));
    s.setCurrentCoursePath(course);
    // inner keeps the blocking folder non-empty; the last check shows the failed save left it in
    // place.
    QDir().mkpath(course + QStringLiteral("/SessionData/config.csv/inner"));
    EXPECT_FALSE(s.savePersistence(course));
    EXPECT_TRUE(QFileInfo(course + QStringLiteral("/SessionData/config.csv/inner")).isDir());
}

TEST_F(TallyoSettingsTest, SaveToDiskWithoutCourseWritesNothing)
{
    // No course has been chosen, so saving must leave Classes without any entry.
    settings().saveToDisk();
    EXPECT_TRUE(QDir(m_folder.filePath(QStringLiteral("Classes"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(TallyoSettingsTest, SessionNameNeverReusesAnExistingSessionFile)
{
    TallyoSettings &s = settings();
    const QString course = makeCourse(QStringLiteral("Busy"));
    // Session files are made for this minute and the next two, named the way generated names look:
    // L then yyMMddhhmm.
    const QDateTime now = QDateTime::currentDateTime();
    for (int minute = 0; minute < 3; ++minute) {
        const QString name = QLatin1Char('L') + now.addSecs(60 * minute).toString(QStringLiteral("yyMMddhhmm"));
        m_folder.writeFile(QStringLiteral("Classes/Busy/SessionData/") + name + QStringLiteral(".xml"), "<ssn/>");
    }
    s.setCurrentCoursePath(course);
    const QString name = s.getSessionName();
    // The generated name must be none of them and still have the L-plus-ten-digits form.
    EXPECT_FALSE(QFile::exists(course + QStringLiteral("/SessionData/") + name + QStringLiteral(".xml")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^L\\d{10}$")).match(name).hasMatch());
    // reInit chooses a new name under the same rule.
    s.reInit();
    EXPECT_FALSE(QFile::exists(course + QStringLiteral("/SessionData/") + s.getSessionName() + QStringLiteral(".xml")));
}

// The clock stands still where a case puts it.
class SessionNameClockTest : public SettingsFixture
{
protected:
    SessionNameClockTest()
    {
        // From here on every time TallyoSettings reads comes from m_now, which each case moves as
        // it needs.
        TallyoSettings::setClock([this] { return m_now; });
    }
    ~SessionNameClockTest() override { TallyoSettings::setClock({}); }

    QDateTime m_now;
};

TEST_F(SessionNameClockTest, AClassIsNamedAfterTheMinuteItStarts)
{
    // The name is L followed by the minute at nameStartingSession, as yyMMddhhmm with seconds
    // dropped, not the minute of start-up or of reInit. A minute for which a session file already
    // exists, whatever its extension (.xml and .xraw here), moves the name to the next free
    // minute, and that step carries over the end of a year.
    const struct {
        const char *what;
        QDateTime ready; // start-up, or the end of the class before
        QDateTime starts;
        QStringList taken; // session files already in the course
        const char *name;
    } cases[] = {
        {"later the same afternoon", QDateTime(QDate(2025, 3, 5), QTime(16, 49, 30)),
         QDateTime(QDate(2025, 3, 5), QTime(17, 17, 10)), {}, "L2503051717"},
        {"the morning after an evening class", QDateTime(QDate(2025, 3, 5), QTime(21, 55)),
         QDateTime(QDate(2025, 3, 6), QTime(8, 5)), {}, "L2503060805"},
        {"just past midnight", QDateTime(QDate(2025, 12, 31), QTime(23, 58, 59)),
         QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1)), {}, "L2601010000"},
        {"a minute already taken", QDateTime(QDate(2025, 3, 5), QTime(7, 0)),
         QDateTime(QDate(2025, 3, 6), QTime(8, 5)), {"L2503060805.xml", "L2503060806.xraw"}, "L2503060807"},
        {"the last minute of the year taken", QDateTime(QDate(2025, 12, 31), QTime(20, 0)),
         QDateTime(QDate(2025, 12, 31), QTime(23, 59, 30)), {"L2512312359.xml"}, "L2601010000"},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString courseName = QStringLiteral("Course%1").arg(++n);
        const QString course = makeCourse(courseName);
        for (const QString &file : c.taken)
            m_folder.writeFile(QStringLiteral("Classes/") + courseName + QStringLiteral("/SessionData/") + file,
                               "<ssn/>");
        // A new object per case, built while m_now is still the ready time.
        m_settings.reset();
        m_now = c.ready;
        TallyoSettings &s = settings();
        s.setCurrentCoursePath(course);
        // reInit runs at the ready time, then the clock jumps to the start; only the start decides
        // the name.
        s.reInit();
        m_now = c.starts;
        s.nameStartingSession();
        EXPECT_EQ(s.getSessionName().toStdString(), c.name) << c.what;
        // Read again while the class runs, the name stays.
        m_now = c.starts.addSecs(3600);
        EXPECT_EQ(s.getSessionName().toStdString(), c.name) << c.what;
    }
}

TEST_F(SessionNameClockTest, AResumedSessionKeepsItsOwnName)
{
    m_now = QDateTime(QDate(2025, 3, 5), QTime(16, 49));
    TallyoSettings &s = settings();
    s.setCurrentCoursePath(makeCourse(QStringLiteral("Resumed")));
    // A name set with setSessionName stands for a resumed class.
    s.setSessionName(QStringLiteral("L2503051717"));
    m_now = QDateTime(QDate(2025, 3, 6), QTime(8, 41));
    // Starting at a later clock does not rename it.
    s.nameStartingSession();
    EXPECT_EQ(s.getSessionName().toStdString(), "L2503051717");

    // Once that class has ended, the next one is named when it starts.
    m_now = QDateTime(QDate(2025, 3, 6), QTime(9, 30));
    s.reInit();
    // After reInit, nameStartingSession names the next class after the minute it starts, not the
    // minute reInit ran.
    m_now = QDateTime(QDate(2025, 3, 6), QTime(10, 2));
    s.nameStartingSession();
    EXPECT_EQ(s.getSessionName().toStdString(), "L2503061002");
}

TEST_F(TallyoSettingsTest, GlobalCsvCarriesTheFirmwareVersion)
{
    TallyoSettings &s = settings();
    // The global file holds the firmware version line and nothing else.
    s.setBaseFirmwareVersion(42);
    ASSERT_TRUE(s.saveGlobalPersistence(QStringLiteral("./")));
    EXPECT_EQ(m_folder.readFile(QStringLiteral("Resources/global_config.csv")),
              QByteArray("\"BaseFirmwareVersion\",\"42\"\n"));
    // Selecting a course rereads global_config.csv: the local 0 gives way to the file's 42, and
    // once the file is gone the version reads 0.
    s.setBaseFirmwareVersion(0);
    s.setCurrentCoursePath(makeCourse(QStringLiteral("Any")));
    EXPECT_EQ(s.getBaseFirmwareVersion(), 42u);
    QFile::remove(m_folder.filePath(QStringLiteral("Resources/global_config.csv")));
    s.setCurrentCoursePath(makeCourse(QStringLiteral("Any")));
    EXPECT_EQ(s.getBaseFirmwareVersion(), 0u);
}

// Unknown names, lines that are not settings and values that fail their
// check are passed over; the rest of the file still counts.
TEST_F(TallyoSettingsTest, SettingsFilesSkipUnknownAndInvalidLines)
{
    TallyoSettings &s = settings();
    // The unknown name, the invalid "abc" and the line that is no setting do not stop the later
    // "7" from being read.
    QFile global(m_folder.writeFile(QStringLiteral("Resources/global_config.csv"),
                                    line(QStringLiteral("Nonsense"), QStringLiteral("1"))
                                        + line(QStringLiteral("BaseFirmwareVersion"), QStringLiteral("abc"))
                                        + "not a settings line\n"
                                        + line(QStringLiteral("BaseFirmwareVersion"), QStringLiteral("7"))));
    ASSERT_TRUE(s.loadGlobalConfig(global));
    EXPECT_EQ(s.getBaseFirmwareVersion(), 7u);
    QFile missing(m_folder.filePath(QStringLiteral("Resources/missing.csv")));
    // A missing file makes the load report failure.
    EXPECT_FALSE(s.loadGlobalConfig(missing));

    makeCourse(QStringLiteral("D"),
               line(QStringLiteral("Nonsense"), QStringLiteral("x"))
                   + line(QStringLiteral("InstructorRemote"), QStringLiteral("zz"))
                   + line(QStringLiteral("CMS"), QStringLiteral("MOODLE")),
               true);
    QFile config(m_folder.filePath(QStringLiteral("Classes/D/SessionData/config.csv")));
    QString lmsType;
    // remote starts with text so the check shows getCourseSettings overwrites it; "zz" fails its
    // check and leaves it empty, while the CMS line is still read.
    QString remote = QStringLiteral("left over");
    EXPECT_TRUE(s.getCourseSettings(config, lmsType, remote));
    EXPECT_EQ(lmsType, QStringLiteral("MOODLE"));
    EXPECT_TRUE(remote.isEmpty());
}

TEST_F(TallyoSettingsTest, LmsListsOfAllCourses)
{
    makeCourse(QStringLiteral("A"), line(QStringLiteral("CMS"), QStringLiteral("MOODLE")), true);
    makeCourse(QStringLiteral("B"),
               line(QStringLiteral("CMS"), QStringLiteral("MOODLE"))
                   + line(QStringLiteral("InstructorRemote"), QStringLiteral("11223344")),
               true);
    // C has no config.csv.
    makeCourse(QStringLiteral("C"));
    QStringList types;
    QStringList remotes;
    settings().getLmsInstructorRemoteListOnAllCourses(m_folder.filePath(QStringLiteral("Classes")),
                                                      {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                                                      types, remotes);
    // Types appear once each: A and B share MOODLE, and C, with no file, adds General. Only B has
    // a remote id, and courses without one add nothing to that list.
    EXPECT_EQ(types, QStringList({QStringLiteral("MOODLE"), QStringLiteral("General")}));
    EXPECT_EQ(remotes, QStringList({QStringLiteral("11223344")}));
}

TEST_F(TallyoSettingsTest, SignalsReachListeners)
{
    TallyoSettings &s = settings();
    // QSignalSpy records each emission of the two signals on this object.
    QSignalSpy updated(&s, &TallyoSettings::settingsUpdatedSignal);
    QSignalSpy refresh(&s, &TallyoSettings::onForceRefreshGradeBookWindow);
    // With the gradebook flag off, an update emits settingsUpdatedSignal only.
    s.settingsUpdated(true, true);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(refresh.count(), 0);
    // The flag is set directly; loading a course then emits one more update and one refresh whose
    // argument is false.
    s.m_gradebookWindowShown = true;
    s.setCurrentCoursePath(makeCourse(QStringLiteral("X"), line(QStringLiteral("Timer"), QStringLiteral("00:10")), true));
    EXPECT_EQ(updated.count(), 2);
    ASSERT_EQ(refresh.count(), 1);
    EXPECT_EQ(refresh.at(0).at(0).toBool(), false);
}

TEST_F(TallyoSettingsTest, PollConfigWithTypographicQuotesIsRepaired)
{
    TallyoSettings &s = settings();
    // The attribute values use the typographic quotes U+201C and U+201D.
    m_folder.writeFile(QStringLiteral("Resources/poll_config.xml"),
                       QStringLiteral("<poll mcOnly=\u201CFALSE\u201D mobileTab=\u201Cno\u201D/>").toUtf8());
    // True is set first so the check shows the file's FALSE was read.
    s.setMcPollingOnly(true);
    QFile file(m_folder.filePath(QStringLiteral("Resources/poll_config.xml")));
    EXPECT_TRUE(s.loadPollConfig(file));
    // mcOnly FALSE clears the flag, mobileTab "no" leaves it true, and the file is rewritten with
    // plain quotes.
    EXPECT_FALSE(s.getMcPollingOnly());
    EXPECT_TRUE(s.getMobileTab());
    EXPECT_EQ(m_folder.readFile(QStringLiteral("Resources/poll_config.xml")),
              QByteArray("<poll mcOnly=\"FALSE\" mobileTab=\"no\"/>"));
}

TEST(TallyoSettingsDeathTest, MissingCourseFolderEndsTheProcess)
{
    // The death test runs in a fresh copy of this executable; both look at
    // the same folder, named in the environment.
    const bool parent = qEnvironmentVariableIsEmpty("TALLYO_SETTINGS_DEATH_DIR");
    // Only the parent run makes the folder with one existing course and names it in the
    // environment; the child sees the variable set and reuses that folder.
    if (parent) {
        const QString dir =
            QDir::tempPath() + QStringLiteral("/tallyo-settings-death-%1").arg(QCoreApplication::applicationPid());
        QDir(dir).removeRecursively();
        QDir().mkpath(dir + QStringLiteral("/Classes/Biology/SessionData"));
        qputenv("TALLYO_SETTINGS_DEATH_DIR", dir.toUtf8());
    }
    const QString dir = qEnvironmentVariable("TALLYO_SETTINGS_DEATH_DIR");
    const QString missing = dir + QStringLiteral("/Classes/Gone");
    // In the child, the working folder and current folder point at the test folder, an existing
    // course is chosen first, then the missing one. std::exit(0) is reached only if the process
    // goes on, and code 0 would fail the expectation.
    const auto chooseMissingCourse = [&] {
        WorkingFolder::setPath(dir);
        QDir::setCurrent(dir);
        TallyoSettings settings;
        settings.setCurrentCoursePath(dir + QStringLiteral("/Classes/Biology"));
        settings.setCurrentCoursePath(missing);
        std::exit(0);
    };
    // The child must end with code 255; the empty pattern accepts any output.
    EXPECT_EXIT(chooseMissingCourse(), ::testing::ExitedWithCode(255), "");
    // Back in the parent, errorlog.txt in the test folder must hold the fatal line naming the
    // missing folder, and that folder must not have been created.
    QFile errors(dir + QStringLiteral("/errorlog.txt"));
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    EXPECT_TRUE(errors.readAll().contains(QStringLiteral("Fatal: TallyoSettings::setCurrentCoursePath(): Ops: it seems "
                                                         "that the selected folder %1 doesn't exist!\r\n\n")
                                              .arg(missing)
                                              .toUtf8()));
    EXPECT_FALSE(QFileInfo::exists(missing));
    // Only the parent cleans up, after the child has ended.
    if (parent) {
        qunsetenv("TALLYO_SETTINGS_DEATH_DIR");
        QDir(dir).removeRecursively();
    }
}
