/*
 * Builds the settings store: the config.csv names, the default value of each key, and the key
 * table that ties each key number to its name and to the validator its stored text must match.
 * Construction names a provisional class session, fills the defaults, links the keys and reads the
 * poll configuration, in that order. The defaults step may register the store and its variables
 * with clsGlobalSettingsXml and take seeded values from it. Values sit in two course maps that
 * store() writes together; key 44 alone is read from machine-wide maps. Session names come from a
 * clock shared by every instance and move forward a minute at a time past names whose .xml or
 * .xraw file already exists in the course's SessionData folder.
 */
#include "tallyosettings.h"

#include "platform/loghandlers.h"
#include "platform/cocoaappnapcontroller.h"
#include "roster/lmsconfig.h"
#include "roster/lmsmanagement.h"
#include "settings/clsglobalsettingsxml.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

// Each string below is a setting's name as written in a settings CSV line. linking() pairs the
// per-key ones with a Key, so changing a string renames that setting in m_keyNumbers and
// m_keyNames.
const QString TallyoSettings::SESSION_SETTING_TALLYO_TIMER_MODE = QStringLiteral("TimerMode");
const QString TallyoSettings::SESSION_SETTING_TALLYO_TIMER_TIME = QStringLiteral("Timer");
const QString TallyoSettings::GENERAL_SETTING_INSTRUCTOR_TALLYO_ID = QStringLiteral("InstructorRemote");
const QString TallyoSettings::GENERAL_SETTING_FREQUENCY1 = QStringLiteral("Frequency1");
const QString TallyoSettings::GENERAL_SETTING_FREQUENCY2 = QStringLiteral("Frequency2");
const QString TallyoSettings::GENERAL_SETTING_FREQUENCY_ALERT = QStringLiteral("FrequencyAlert");
const QString TallyoSettings::SESSION_SETTING_TALLYO_PERFORMANCE_SESSIONPOINTS = QStringLiteral("SessionPoints");
const QString TallyoSettings::SESSION_SETTING_TALLYO_PERFORMANCE_MAXPOINTS = QStringLiteral("PerformanceMaxPoints");
const QString TallyoSettings::SESSION_SETTING_TALLYO_PARTICIPATION_SCORE = QStringLiteral("ParticipationPoints");
const QString TallyoSettings::SESSION_SETTING_TALLYO_PERFORMANCE_ANYCHOICE = QStringLiteral("PerformanceAnyChoice");
const QString TallyoSettings::SESSION_SETTING_TALLYO_PERFORMANCE_CORRECTCHOICE =
    QStringLiteral("PerformanceCorrectChoice");
const QString TallyoSettings::WIDGET_BARCHART_COLOR = QStringLiteral("ResultsMC");
const QString TallyoSettings::SESSION_SETTING_TALLYO_PARTICIPATION_REQUIREMENT =
    QStringLiteral("ParticipationRequirement");
const QString TallyoSettings::SESSION_SETTING_TALLYO_BASEDISPLAY_MC = QStringLiteral("basemc");
const QString TallyoSettings::SESSION_SETTING_TALLYO_BASEDISPLAY_MC_DETAIL = QStringLiteral("BaseMultiple");
const QString TallyoSettings::SESSION_SETTING_TALLYO_BASEDISPLAY_NUM = QStringLiteral("basenum");
const QString TallyoSettings::SESSION_SETTING_TALLYO_BASEDISPLAY_NUM_SEC = QStringLiteral("BaseNum2");
const QString TallyoSettings::SESSION_SETTING_TALLYO_BASEDISPLAY_NUM_TOP = QStringLiteral("BaseNum1");
const QString TallyoSettings::SESSION_SETTING_TALLYO_BASEDISPLAY_ALPHA = QStringLiteral("basealpha");
const QString TallyoSettings::SESSION_SETTING_TALLYO_BASEDISPLAY_ALPHA_SEC = QStringLiteral("BaseAlpha2");
const QString TallyoSettings::SESSION_SETTING_TALLYO_BASEDISPLAY_ALPHA_TOP = QStringLiteral("BaseAlpha1");
const QString TallyoSettings::WIDGET_TALLYO_TOP = QStringLiteral("CommandBarTop");
const QString TallyoSettings::WIDGET_TALLYO_LEFT = QStringLiteral("CommandBarLeft");
const QString TallyoSettings::WIDGET_CHART_WIDTH = QStringLiteral("GraphWidth");
const QString TallyoSettings::WIDGET_CHART_HEIGHT = QStringLiteral("GraphHeight");
const QString TallyoSettings::WIDGET_CHART_TOP = QStringLiteral("GraphTop");
const QString TallyoSettings::WIDGET_CHART_LEFT = QStringLiteral("GraphLeft");
const QString TallyoSettings::GENERAL_SETTING_WELCOME = QStringLiteral("WelcomeMessage");
const QString TallyoSettings::WIDGET_BARCHART_TYPE = QStringLiteral("ResultsNum");
const QString TallyoSettings::WIDGET_BARCHART_BARDETAIL = QStringLiteral("NumSig");
const QString TallyoSettings::WIDGET_BARCHART_HISTODETAIL = QStringLiteral("NumBins");
const QString TallyoSettings::WIDGET_BARCHART_MEAN = QStringLiteral("ShowStandardDeviation");
const QString TallyoSettings::WIDGET_BARCHART_ALPHASIG = QStringLiteral("AlphaSig");
const QString TallyoSettings::LMS_TYPE = QStringLiteral("CMS");
const QString TallyoSettings::LMS_WEB = QStringLiteral("WebCode");
const QString TallyoSettings::LMS_ONLY_REG = QStringLiteral("OnlyRegistered");
const QString TallyoSettings::LMS_ADMIN_WIZARD_INDEX = QStringLiteral("LMSAdminWizardIndex");
const QString TallyoSettings::LMS_REG = QStringLiteral("CLASSREGISTRATIONDetails");
const QString TallyoSettings::LMS_REG_SECONDS = QStringLiteral("CLASSREGISTRATIONSeconds");
const QString TallyoSettings::LMS_REG_STUDENTS = QStringLiteral("CLASSREGISTRATIONStudents");
const QString TallyoSettings::TALLYOVU = QStringLiteral("TallyoVu");
const QString TallyoSettings::TALLYOVUFEEDBACKCORRECT = QStringLiteral("TallyoVuFeedbackCorrect");
const QString TallyoSettings::TALLYOVUFEEDBACKCHART = QStringLiteral("TallyoVuFeedbackChart");
const QString TallyoSettings::WIDGET_COMMANDBARSIZE = QStringLiteral("CommandBarSize");
const QString TallyoSettings::BASEFIRMWAREVERSION = QStringLiteral("BaseFirmwareVersion");
const QString TallyoSettings::GENERAL_SETTING_LANGUAGE = QStringLiteral("Language");
const QString TallyoSettings::GENERAL_SETTING_SHOW_LANGUAGE_SELECTION = QStringLiteral("ShowLanguageSelection");
const QString TallyoSettings::GENERAL_SETTING_PREVENT_APP_NAP = QStringLiteral("PreventAppNap");
const QString TallyoSettings::CHECK_NETWORK_IN_POLLING = QStringLiteral("CheckNetworkInPolling");
const QString TallyoSettings::IGNORE_REG_SSL_ERROR = QStringLiteral("IgnoreRegSslError");
const QString TallyoSettings::SELECTED_COURSE_MAP_FOR_LMS = QStringLiteral("SelectedCourseMapForLMS");
const QString TallyoSettings::SELECTED_SECTION_MAP_FOR_LMS = QStringLiteral("SelectedSectionMapForLMS");
const QString TallyoSettings::LONG_ANSWER_POLLING = QStringLiteral("LongAnswerPolling");
const QString TallyoSettings::GENERAL_SETTING_COURSE_ID = QStringLiteral("CourseId");
const QString TallyoSettings::WIDGET_BARCHART_SHOW_REGISTERED_REMOTE_ONLY = QStringLiteral("ShowRegisteredRemoteOnly");
const QString TallyoSettings::WIDGET_BARCHART_NUM_SORT = QStringLiteral("ResultsNumSort");
const QString TallyoSettings::UPLOAD_ZERO_AS_ZERO = QStringLiteral("UploadZeroAsZero");
const QString TallyoSettings::UPLOAD_ABSENT_AS_ZERO = QStringLiteral("UploadAbsentAsZero");
const QString TallyoSettings::SPP_SETTING_PROGRESS_ALERT_SHOW = QStringLiteral("SelfPacedProgressAlertShow");
const QString TallyoSettings::MC_POLLING_ONLY = QStringLiteral("mcOnly");
const QString TallyoSettings::MOBILE_TAB = QStringLiteral("mobileTab");
const QString TallyoSettings::SESSION_NAME = QStringLiteral("SESSIONNAME");
const QString TallyoSettings::GENERAL_SETTING_COURSE_NAME = QStringLiteral("COURSENAME");
const QString TallyoSettings::CURRENT_COURSE_PATH = QStringLiteral("tallyo/session/current_course_path");
// An optional sign, optional integer digits, an optional point and at least one digit. "1", "-0.5"
// and ".5" match; "1." and "" do not.
const QRegExp TallyoSettings::decimalRegExp(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]+$"));

TallyoSettings::TallyoSettings(TallyoVariables *variables, QObject *parent)
    : QObject(parent)
    , m_variables(variables)
    , m_configFileName(QStringLiteral("config.csv"))
    , m_globalConfigFileName(QStringLiteral("global_config.csv"))
    , m_pollConfigFileName(QStringLiteral("poll_config.xml"))
    , m_sessionDataFolderName(QStringLiteral("SessionData"))
{
    // Every instance starts with a session name in m_nameTexts before any other setting is filled.
    m_nameTexts.insert(SESSION_NAME, computeSessionName());
    defaultSettingsValues();
    linking();
    // The path is relative, so it resolves against the process's working directory, not the
    // executable's folder.
    QFile pollConfig(QStringLiteral("./Resources/") + m_pollConfigFileName);
    loadPollConfig(pollConfig);
}

TallyoSettings::~TallyoSettings()
{
    // Unregister only while the global still points here, so a newer store that registered itself
    // is left in place.
    if (clsGlobalSettingsXml::getTallyoSettings() == this)
        clsGlobalSettingsXml::setTallyoSettings(nullptr);
    // m_appNapController is owned: it is resumed with false and then deleted, and a null pointer
    // skips the resume.
    if (m_appNapController)
        m_appNapController->resume(false);
    delete m_appNapController;
}

void TallyoSettings::defaultSettingsValues()
{
    // Only while the global XML is not marked updated are the three global-default flags set and
    // this store and its variables registered with clsGlobalSettingsXml.
    if (!clsGlobalSettingsXml::bGlobalConfigXmlFileUpdated) {
        setMcPollingOnly(clsGlobalSettingsXml::getDefaultShowMultipleChoiceOnly());
        setMobileTab(clsGlobalSettingsXml::getDefaultShowNimboTab());
        setCheckFreqInUse(clsGlobalSettingsXml::getDefaultCheckFreqInUse());
        clsGlobalSettingsXml::setTallyoSettings(this);
        clsGlobalSettingsXml::setClickerVariables(m_variables);
    }

    // Without seed data, the LMS type is 1, the frequency alert is 0 and the web code is empty.
    const bool seeded = clsGlobalSettingsXml::isSeedDataEnabled();
    const unsigned int seedLmsType = seeded ? clsGlobalSettingsXml::getSeedLmsType() : 1;
    const unsigned int seedFreqAlert = seeded ? clsGlobalSettingsXml::getSeedShowFrequencyAlert() : 0;
    const QString seedWebCode = seeded ? clsGlobalSettingsXml::getSeedWebCode() : QString();

    setTimerTime(0u);
    setInstructorRemoteId(QString());
    setCourseId(QString());
    setFrequencies(QLatin1Char('A'), QLatin1Char('A'));
    setFreqAlert(seedFreqAlert);

    setLanguage(QString());
    setShowLanguageSelection(false);
    setPreventAppNap(true);

    setBarChartWidth(700);
    setBarChartHeight(400);
    setToolBarTop(100);
    setToolBarLeft(200);
    setToolBarSize(true);

    setSessionPoints(false);
    setMaxPoints(1.0f);
    setParticipationScore(1.0f);
    setPerformanceScore(1.0f);
    setPerformanceParticipation(0.0f);
    setParticipationRequirement(1);

    setMcBaseDisplay(0);
    setMcDetail(2);
    // The numeric and alpha displays take the same defaults: index 0 for the base display and 2
    // for the seconds and top values.
    for (Key key : {BaseNum, BaseAlpha})
        helperBaseDisplayNumAlphaIdx(key, 0);
    for (Key key : {BaseNumSec, BaseAlphaSec})
        helperSecNumAlphaVal(key, 2);
    for (Key key : {BaseNumTop, BaseAlphaTop})
        helperTopNumAlphaVal(key, 2);

    setChartColor(true);
    setChartType(true);
    setNumericPrecision(8);
    setNumBins(5);
    setShowMeanAndStd(false);
    setAlphaPrecision(16);
    setChartShowRegisteredRemoteOnly(false);
    setNumSort(0);
    setWelcome(QString());

    // The LMS type is chosen in this order: an LMSConfig file in the working directory, then the
    // seed, then 1.
    unsigned int lmsType = seeded ? seedLmsType : 1;
    {
        // The braces end lmsConfig's life right after its type is read.
        LMSConfig lmsConfig(QStringLiteral("./"), this);
        if (lmsConfig.doesFileExist())
            lmsType = LMSManagement::computeType(lmsConfig.getLmsType());
    }
    setLMS(lmsType);
    setUploadZeroAsZero(false);
    setUploadAbsentAsZero(false);
    setLMSWebAddress(seedWebCode);
    // The chosen type is also kept in m_defaultLmsType, which no other shown code changes, apart
    // from the stored LMS value.
    m_defaultLmsType = lmsType;

    setLMSOnlyRegistered(false);
    setLMSAdminWizardIndex(0);
    setLMSRegFlags(3);
    setLMSRegSeconds(30);
    setLMSRegStudentsDrop(false);
    setIgnoreRegSslError(false);
    setSelectedCourseMapForLms(QString());

    setClickerVu(false);
    setClickerVuFeedbackCorrect(false);
    setClickerVuFeedbackChart(false);
    setNetworkCheckDuringPolling(false);
    setLongAnswerPolling(false);
    setSelfPacedProgressAlertShow(true);

    // inspect() runs last so that it sees every default.
    inspect();
}

void TallyoSettings::linkKey(int key, const QString &name, const QRegExp &validator)
{
    // QMap::insert replaces existing entries, so linking a key or name twice keeps only the last
    // validator and pairing. m_keyNames and m_keyNumbers stay inverse only while keys and names
    // are unique.
    m_validators.insert(key, validator);
    m_keyNumbers.insert(name, key);
    m_keyNames.insert(key, name);
}

void TallyoSettings::linking()
{
    const auto exact = [](const QString &pattern) { return QRegExp(pattern); };
    const auto anyCase = [](const QString &pattern) { return QRegExp(pattern, Qt::CaseInsensitive); };
    // listOf matches zero to eight characters, each from the escaped set, so an empty text passes
    // and a ninth character fails.
    const auto listOf = [](const QString &characters) {
        return QRegExp(QStringLiteral("[") + QRegExp::escape(characters) + QStringLiteral("]{0,8}"));
    };
    // McPollingOnly, MobileTab and CheckFreqInUse are never linked below, so they have no name or
    // validator, and validate() returns false for them.
    const QRegExp trueFalse = exact(QStringLiteral("(true|false)"));
    const QRegExp digits = exact(QStringLiteral("\\d+"));
    const QRegExp secIndex = exact(QStringLiteral("[0-2]"));
    const QRegExp numPerc = exact(QStringLiteral("(num|perc)"));
    const QRegExp topIndex = exact(QStringLiteral("[0-4]"));
    const QRegExp anyText = exact(QStringLiteral(".+"));
    const QRegExp lmsMap = listOf(QStringLiteral("0-9A-Z += ?_-|&:()"));

    // validate() uses exactMatch, so the whole text must fit the pattern: "05:00" passes the timer
    // pattern, "5:00" does not.
    linkKey(Timer, SESSION_SETTING_TALLYO_TIMER_TIME, exact(QStringLiteral("\\d\\d:\\d\\d")));
    linkKey(TimerMode, SESSION_SETTING_TALLYO_TIMER_MODE, exact(QStringLiteral("Up|Down")));
    // {8,8} means exactly eight hex digits, in either case.
    linkKey(InstructorRemote, GENERAL_SETTING_INSTRUCTOR_TALLYO_ID, exact(QStringLiteral("[0-9A-Fa-f]{8,8}")));
    linkKey(CourseId, GENERAL_SETTING_COURSE_ID, anyText);
    linkKey(Frequency1, GENERAL_SETTING_FREQUENCY1, exact(QStringLiteral("[a-dA-D]")));
    linkKey(Frequency2, GENERAL_SETTING_FREQUENCY2, exact(QStringLiteral("[a-dA-D]")));
    linkKey(FrequencyAlert, GENERAL_SETTING_FREQUENCY_ALERT, exact(QStringLiteral("-?\\d")));
    linkKey(Language, GENERAL_SETTING_LANGUAGE, exact(QStringLiteral("(English|Portuguese)")));
    linkKey(ShowLanguageSelection, GENERAL_SETTING_SHOW_LANGUAGE_SELECTION, trueFalse);
    linkKey(PreventAppNap, GENERAL_SETTING_PREVENT_APP_NAP, trueFalse);
    linkKey(GraphWidth, WIDGET_CHART_WIDTH, digits);
    linkKey(GraphHeight, WIDGET_CHART_HEIGHT, digits);
    linkKey(GraphTop, WIDGET_CHART_TOP, digits);
    linkKey(GraphLeft, WIDGET_CHART_LEFT, digits);
    linkKey(CommandBarTop, WIDGET_TALLYO_TOP, digits);
    linkKey(CommandBarLeft, WIDGET_TALLYO_LEFT, digits);
    linkKey(CommandBarSize, WIDGET_COMMANDBARSIZE, exact(QStringLiteral("(normal|small)")));
    // anyCase keys also accept spellings such as "max" or "SUM"; exact ones accept only the
    // spelling shown.
    linkKey(SessionPoints, SESSION_SETTING_TALLYO_PERFORMANCE_SESSIONPOINTS, anyCase(QStringLiteral("(Max|Sum)")));
    linkKey(PerformanceMaxPoints, SESSION_SETTING_TALLYO_PERFORMANCE_MAXPOINTS, decimalRegExp);
    linkKey(ParticipationPoints, SESSION_SETTING_TALLYO_PARTICIPATION_SCORE, decimalRegExp);
    linkKey(PerformanceCorrectChoice, SESSION_SETTING_TALLYO_PERFORMANCE_CORRECTCHOICE, decimalRegExp);
    linkKey(PerformanceAnyChoice, SESSION_SETTING_TALLYO_PERFORMANCE_ANYCHOICE, decimalRegExp);
    linkKey(ParticipationRequirement, SESSION_SETTING_TALLYO_PARTICIPATION_REQUIREMENT, exact(QStringLiteral("\\d")));
    linkKey(BaseMc, SESSION_SETTING_TALLYO_BASEDISPLAY_MC, exact(QStringLiteral("(num|perc|numandperc)")));
    linkKey(BaseMultiple, SESSION_SETTING_TALLYO_BASEDISPLAY_MC_DETAIL, secIndex);
    linkKey(BaseNum, SESSION_SETTING_TALLYO_BASEDISPLAY_NUM, numPerc);
    linkKey(BaseNumSec, SESSION_SETTING_TALLYO_BASEDISPLAY_NUM_SEC, secIndex);
    linkKey(BaseNumTop, SESSION_SETTING_TALLYO_BASEDISPLAY_NUM_TOP, topIndex);
    linkKey(BaseAlpha, SESSION_SETTING_TALLYO_BASEDISPLAY_ALPHA, numPerc);
    linkKey(BaseAlphaSec, SESSION_SETTING_TALLYO_BASEDISPLAY_ALPHA_SEC, secIndex);
    linkKey(BaseAlphaTop, SESSION_SETTING_TALLYO_BASEDISPLAY_ALPHA_TOP, topIndex);
    linkKey(ResultsMC, WIDGET_BARCHART_COLOR, anyCase(QStringLiteral("(Color|MonoChrome)")));
    linkKey(ResultsNum, WIDGET_BARCHART_TYPE, anyCase(QStringLiteral("(distributed|categorized)")));
    linkKey(NumSig, WIDGET_BARCHART_BARDETAIL, exact(QStringLiteral("[0-7]")));
    linkKey(NumBins, WIDGET_BARCHART_HISTODETAIL, exact(QStringLiteral("([0-7])")));
    linkKey(ShowStandardDeviation, WIDGET_BARCHART_MEAN, trueFalse);
    linkKey(AlphaSig, WIDGET_BARCHART_ALPHASIG, digits);
    linkKey(ShowRegisteredRemoteOnly, WIDGET_BARCHART_SHOW_REGISTERED_REMOTE_ONLY, trueFalse);
    linkKey(ResultsNumSort, WIDGET_BARCHART_NUM_SORT, anyCase(QStringLiteral("(SortByPopular|SortInNumeric)")));
    linkKey(WelcomeMessage, GENERAL_SETTING_WELCOME, listOf(QStringLiteral("0-9A-Z +=?_-")));
    linkKey(Cms, LMS_TYPE, exact(QStringLiteral("(General|ANGEL|CANVAS|D2L|MOODLE|SAKAI|BB80|BB73|BB)")));
    linkKey(WebCode, LMS_WEB, anyText);
    linkKey(OnlyRegistered, LMS_ONLY_REG, trueFalse);
    linkKey(LmsAdminWizardIndex, LMS_ADMIN_WIZARD_INDEX, digits);
    linkKey(RegDetails, LMS_REG, exact(QStringLiteral("(Name|ID|NameAndID)")));
    linkKey(RegSeconds, LMS_REG_SECONDS, exact(QStringLiteral("\\d{1,3}")));
    linkKey(RegStudents, LMS_REG_STUDENTS, exact(QStringLiteral("(Hold|Drop)")));
    linkKey(UploadZeroAsZero, UPLOAD_ZERO_AS_ZERO, trueFalse);
    linkKey(UploadAbsentAsZero, UPLOAD_ABSENT_AS_ZERO, trueFalse);
    linkKey(ClickerVu, TALLYOVU, trueFalse);
    linkKey(ClickerVuFeedbackCorrect, TALLYOVUFEEDBACKCORRECT, trueFalse);
    linkKey(ClickerVuFeedbackChart, TALLYOVUFEEDBACKCHART, trueFalse);
    linkKey(BaseFirmwareVersion, BASEFIRMWAREVERSION, digits);
    linkKey(CheckNetworkInPolling, CHECK_NETWORK_IN_POLLING, trueFalse);
    linkKey(IgnoreRegSslError, IGNORE_REG_SSL_ERROR, trueFalse);
    linkKey(LmsSelectedCourse, SELECTED_COURSE_MAP_FOR_LMS, lmsMap);
    linkKey(LmsSelectedSection, SELECTED_SECTION_MAP_FOR_LMS, lmsMap);
    linkKey(LongAnswerPolling, LONG_ANSWER_POLLING, trueFalse);
    linkKey(SelfPacedProgressAlertShow, SPP_SETTING_PROGRESS_ALERT_SHOW, trueFalse);
}

bool TallyoSettings::validate(int key, const QString &text) const
{
    TYO7_DEBUG() << key;
    TYO7_DEBUG() << '"' + text + '"';
    // A key with no validator, such as MobileTab, fails here before any pattern runs.
    if (!m_validators.contains(key))
        return false;
    // exactMatch changes the QRegExp it runs on, which a const method may not do to the stored
    // one, so it matches on a copy.
    QRegExp validator = m_validators.value(key);
    // LmsSelectedCourse and CourseId pass whatever their text; for CourseId this lets an empty
    // text through, which .+ alone would reject.
    return validator.exactMatch(text) || key == LmsSelectedCourse || key == CourseId;
}

QString TallyoSettings::sessionFileBase() const
{
    const QString course = getCurrentCoursePath();
    // With no current course there is no folder, and session names then go unchecked.
    if (course.isEmpty())
        return QString();
    // For example, a course path Bio gives Bio/SessionData/.
    return course + QLatin1Char('/') + m_sessionDataFolderName + QLatin1Char('/');
}

bool TallyoSettings::isSessionNameTaken(const QString &name) const
{
    const QString folder = sessionFileBase();
    if (folder.isEmpty())
        return false;
    // A name is free only when neither <name>.xml nor <name>.xraw exists.
    return QFileInfo::exists(folder + name + QStringLiteral(".xml"))
           || QFileInfo::exists(folder + name + QStringLiteral(".xraw"));
}

namespace {
// Shared by every instance and set through setClock; it is empty until then.
TallyoSettings::Clock s_sessionNameClock;
} // namespace

void TallyoSettings::setClock(Clock clock)
{
    s_sessionNameClock = std::move(clock);
}

QString TallyoSettings::computeSessionName() const
{
    const QString folder = sessionFileBase();
    // An empty clock falls back to the system's local time.
    QDateTime start = s_sessionNameClock ? s_sessionNameClock() : QDateTime::currentDateTime();
    // hh is on the 24-hour clock, so a 14:05 start gives "L" and ten digits ending in 1405.
    QString name = QLatin1Char('L') + start.toString(QStringLiteral("yyMMddhhmm"));
    // Without a course folder, the first name is used as it is.
    if (folder.isEmpty())
        return name;
    // A session file already named after this minute belongs to an earlier
    // class session; writing ours under the same name would overwrite it.
    while (isSessionNameTaken(name)) {
        // Stepping by 60 seconds moves to the next minute, and QDateTime rolls the hour, day and
        // year over, so 23:59 becomes 00:00 of the next day.
        start = start.addSecs(60);
        name = QLatin1Char('L') + start.toString(QStringLiteral("yyMMddhhmm"));
    }
    return name;
}

void TallyoSettings::reInit()
{
    // Once the flag is cleared, the next nameStartingSession call renames the session from the
    // clock.
    m_sessionNameGiven = false;
    m_nameTexts.insert(SESSION_NAME, computeSessionName());
}

void TallyoSettings::nameStartingSession()
{
    // The name made at start-up or at the end of the last class can be
    // hours old: the stored file, the pickers and the gradebook date the
    // class by it.
    if (!m_sessionNameGiven)
        m_nameTexts.insert(SESSION_NAME, computeSessionName());
}

QString TallyoSettings::storedText(int key) const
{
    // Key 44 is read only from the machine-wide maps, so any course-map entry for it is ignored.
    if (key == BaseFirmwareVersion)
        return m_globalTexts.value(key);
    return m_courseTexts.value(key);
}

QVariant TallyoSettings::typedValue(int key) const
{
    if (key == BaseFirmwareVersion)
        return m_globalValues.value(key);
    return storeSettings2.value(key);
}

bool TallyoSettings::hasStoredText(int key) const
{
    if (key == BaseFirmwareVersion)
        return m_globalTexts.contains(key);
    return m_courseTexts.contains(key);
}

void TallyoSettings::store(int key, const QVariant &value, const QString &text)
{
    // store writes the value and its text together and only to the course maps, so each key in
    // storeSettings2 has a text in m_courseTexts.
    storeSettings2.insert(key, value);
    m_courseTexts.insert(key, text);
}

void TallyoSettings::storeBool(int key, bool on)
{
    // Lowercase true and false are the spellings the trueFalse validator accepts.
    store(key, on, on ? QStringLiteral("true") : QStringLiteral("false"));
}

void TallyoSettings::clearCourseValues()
{
    // The loop relies on TimerMode (0) and SelfPacedProgressAlertShow (61) being the first and
    // last keys; a key added past 61 escapes clearing unless the bound moves with it.
    for (int key = TimerMode; key <= SelfPacedProgressAlertShow; ++key) {
        // These three keep their values across courses; defaultSettingsValues takes them from
        // clsGlobalSettingsXml defaults, and linking() gives them no name.
        if (key == McPollingOnly || key == MobileTab || key == CheckFreqInUse)
            continue;
        storeSettings2.remove(key);
        m_courseTexts.remove(key);
    }
    // Unparsed lines of the previous course's file must not be written into the next course's
    // file.
    m_unreadConfigLines.clear();
    // The keys are copied first, so entries are removed from m_nameTexts while walking a separate
    // list.
    const QStringList names = m_nameTexts.keys();
    for (const QString &name : names) {
        // The session and course names survive; every other named text is removed.
        if (name != SESSION_NAME && name != GENERAL_SETTING_COURSE_NAME)
            m_nameTexts.remove(name);
    }
}
