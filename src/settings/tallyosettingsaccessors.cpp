/*
 * Typed getters and setters for TallyoSettings, whose settings live in several member maps. Most
 * getters read value(key) and convert the result; most setters call store(key, value, text),
 * passing both a typed value and a separate text form, or storeBool for plain flags. For several
 * keys the two forms differ: the value is what getters return (seconds, counts, codes), while the
 * text is an index or a word. Table lookups and paired Idx/Val helpers translate between UI
 * indices and stored values, clamping out-of-range input to a default. The class also owns an
 * optional app-nap controller and passes course changes on to an instructor registration object
 * when one is set.
 */
#include "tallyosettings.h"
#include "iinstructorregistrationlink.h"

#include "platform/cocoaappnapcontroller.h"
#include "platform/loghandlers.h"
#include "roster/lmsmanagement.h"

#include <QStringList>

namespace {
QString twoDecimals(float points)
{
    return QString::number(double(points), 'f', 2);
}
} // namespace

// Each getter converts the stored QVariant. A value that is missing or cannot be converted yields
// 0, false or an empty string rather than an error.
float TallyoSettings::getPerformanceScore() const { return value(PerformanceCorrectChoice).toFloat(); }
float TallyoSettings::getParticipationScore() const { return value(ParticipationPoints).toFloat(); }
unsigned int TallyoSettings::getParticipationRequirement() const { return value(ParticipationRequirement).toUInt(); }
float TallyoSettings::getPerformanceParticipation() const { return value(PerformanceAnyChoice).toFloat(); }
bool TallyoSettings::getSessionPoints() const { return value(SessionPoints).toBool(); }
float TallyoSettings::getMaxPoints() const { return value(PerformanceMaxPoints).toFloat(); }
unsigned int TallyoSettings::getMcBaseDisplay() const { return value(BaseMc).toUInt(); }
// Returns the seconds value that setMcDetail stores (2, 5 or 10), not the index kept in its text.
unsigned int TallyoSettings::getMcDetail() const { return value(BaseMultiple).toUInt(); }
bool TallyoSettings::getNumBaseDisplay() const { return value(BaseNum).toBool(); }
// Returns seconds (2, 5 or 10), not the index; getNumSecIdx gives the index.
unsigned int TallyoSettings::getNumSec() const { return value(BaseNumSec).toUInt(); }
// Returns the count, which is one more than the index written by helperTopNumAlphaIdx; for
// example, index 2 reads back as 3.
unsigned int TallyoSettings::getNumTop() const { return value(BaseNumTop).toUInt(); }
bool TallyoSettings::getAlphaBaseDisplay() const { return value(BaseAlpha).toBool(); }
unsigned int TallyoSettings::getAlphaSec() const { return value(BaseAlphaSec).toUInt(); }
unsigned int TallyoSettings::getAlphaTop() const { return value(BaseAlphaTop).toUInt(); }
int TallyoSettings::getToolBarTop() const { return value(CommandBarTop).toInt(); }
int TallyoSettings::getToolBarLeft() const { return value(CommandBarLeft).toInt(); }
bool TallyoSettings::getToolBarSize() const { return value(CommandBarSize).toBool(); }
QString TallyoSettings::getCourseId() const { return value(CourseId).toString(); }
QString TallyoSettings::getWelcome() const { return value(WelcomeMessage).toString(); }
QString TallyoSettings::getLanguage() const { return value(Language).toString(); }
bool TallyoSettings::getShowLanguageSelection() const { return value(ShowLanguageSelection).toBool(); }
bool TallyoSettings::getPreventAppNap() const { return value(PreventAppNap).toBool(); }
unsigned int TallyoSettings::getTimerTime() const { return value(Timer).toUInt(); }
unsigned int TallyoSettings::getLMSType() const { return value(Cms).toUInt(); }
unsigned int TallyoSettings::getLMSAdminWizardIndex() const { return value(LmsAdminWizardIndex).toUInt(); }
QString TallyoSettings::getLMSWebAddress() const { return value(WebCode).toString(); }
bool TallyoSettings::getLMSOnlyRegistered() const { return value(OnlyRegistered).toBool(); }
int TallyoSettings::getLMSRegStudentsDetails() const { return value(RegDetails).toInt(); }
int TallyoSettings::getLMSRegSeconds() const { return value(RegSeconds).toInt(); }
bool TallyoSettings::getLMSRegStudentsDrop() const { return value(RegStudents).toBool(); }
bool TallyoSettings::getUploadZeroAsZero() const { return value(UploadZeroAsZero).toBool(); }
bool TallyoSettings::getUploadAbsentAsZero() const { return value(UploadAbsentAsZero).toBool(); }
bool TallyoSettings::getIgnoreRegSslError() const { return value(IgnoreRegSslError).toBool(); }
bool TallyoSettings::getChartColor() const { return value(ResultsMC).toBool(); }
bool TallyoSettings::getChartType() const { return value(ResultsNum).toBool(); }
unsigned int TallyoSettings::getNumSort() const { return value(ResultsNumSort).toUInt(); }
// A stored 0 means sort by popularity. Because a missing value converts to 0, popularity is also
// the result when nothing was stored.
bool TallyoSettings::isNumSortByPopular() const { return value(ResultsNumSort).toUInt() == 0; }
unsigned int TallyoSettings::getNumericPrecision() const { return value(NumSig).toUInt(); }
unsigned int TallyoSettings::getNumBins() const { return value(NumBins).toUInt(); }
bool TallyoSettings::getShowMeanAndStd() const { return value(ShowStandardDeviation).toBool(); }
unsigned int TallyoSettings::getAlphaPrecision() const { return value(AlphaSig).toUInt(); }
bool TallyoSettings::getChartShowRegisteredRemoteOnly() const { return value(ShowRegisteredRemoteOnly).toBool(); }
unsigned int TallyoSettings::getFreqAlert() const { return value(FrequencyAlert).toUInt(); }
// Reads m_globalValues directly instead of going through value(), matching setBaseFirmwareVersion,
// which also bypasses store().
unsigned int TallyoSettings::getBaseFirmwareVersion() const { return m_globalValues.value(BaseFirmwareVersion).toUInt(); }
bool TallyoSettings::getNetworkCheckDuringPolling() const { return value(CheckNetworkInPolling).toBool(); }
bool TallyoSettings::getLongAnswerPolling() const { return value(LongAnswerPolling).toBool(); }
bool TallyoSettings::getMcPollingOnly() const { return value(McPollingOnly).toBool(); }
bool TallyoSettings::getMobileTab() const { return value(MobileTab).toBool(); }
bool TallyoSettings::getCheckFreqInUse() const { return value(CheckFreqInUse).toBool(); }
bool TallyoSettings::getSelfPacedProgressAlertShow() const { return value(SelfPacedProgressAlertShow).toBool(); }
int TallyoSettings::getBarChartWidth() const { return value(GraphWidth).toInt(); }
int TallyoSettings::getBarChartHeight() const { return value(GraphHeight).toInt(); }
int TallyoSettings::getBarChartTop() const { return value(GraphTop).toInt(); }
int TallyoSettings::getBarChartLeft() const { return value(GraphLeft).toInt(); }
bool TallyoSettings::getClickerVu() const { return value(ClickerVu).toBool(); }
bool TallyoSettings::getClickerVuFeedbackCorrect() const { return value(ClickerVuFeedbackCorrect).toBool(); }
bool TallyoSettings::getClickerVuFeedbackChart() const { return value(ClickerVuFeedbackChart).toBool(); }

// The value keeps full float precision; only the text is rounded to two decimals.
void TallyoSettings::setPerformanceScore(float points) { store(PerformanceCorrectChoice, points, twoDecimals(points)); }
void TallyoSettings::setParticipationScore(float points) { store(ParticipationPoints, points, twoDecimals(points)); }
void TallyoSettings::setPerformanceParticipation(float points) { store(PerformanceAnyChoice, points, twoDecimals(points)); }
void TallyoSettings::setMaxPoints(float points) { store(PerformanceMaxPoints, points, twoDecimals(points)); }
void TallyoSettings::setParticipationRequirement(unsigned int code)
{
    store(ParticipationRequirement, code, QString::number(code));
}
void TallyoSettings::setSessionPoints(bool max)
{
    // A true flag means the session keeps the maximum, and its text is "Max"; false is stored as
    // "Sum".
    store(SessionPoints, max, max ? QStringLiteral("Max") : QStringLiteral("Sum"));
}
void TallyoSettings::setBarChartWidth(int width) { store(GraphWidth, width, QString::number(width)); }
void TallyoSettings::setBarChartHeight(int height) { store(GraphHeight, height, QString::number(height)); }
void TallyoSettings::setBarChartTop(int top) { store(GraphTop, top, QString::number(top)); }
void TallyoSettings::setBarChartLeft(int left) { store(GraphLeft, left, QString::number(left)); }
void TallyoSettings::setToolBarTop(int top) { store(CommandBarTop, top, QString::number(top)); }
void TallyoSettings::setToolBarLeft(int left) { store(CommandBarLeft, left, QString::number(left)); }
void TallyoSettings::setToolBarSize(const bool &normal)
{
    // True is stored as "normal" and false as "small".
    store(CommandBarSize, normal, normal ? QStringLiteral("normal") : QStringLiteral("small"));
}
void TallyoSettings::setInstructorRemoteId(QString id)
{
    // Upper-casing before store makes the value and the text agree; for example, "abc1" is stored
    // as "ABC1" in both.
    const QString upper = id.toUpper();
    store(InstructorRemote, upper, upper);
}
void TallyoSettings::setCourseId(QString id) { store(CourseId, id, id); }
void TallyoSettings::setWelcome(QString text) { store(WelcomeMessage, text, text); }
void TallyoSettings::setLanguage(const QString &language) { store(Language, language, language); }
void TallyoSettings::setLMSWebAddress(const QString &address) { store(WebCode, address, address); }
void TallyoSettings::setSelectedCourseMapForLms(const QString &map) { store(LmsSelectedCourse, map, map); }
void TallyoSettings::setSelectedSectionMapForLms(const QString &map) { store(LmsSelectedSection, map, map); }
void TallyoSettings::setLMSAdminWizardIndex(unsigned int index)
{
    store(LmsAdminWizardIndex, index, QString::number(index));
}
void TallyoSettings::setLMSRegSeconds(const int &seconds) { store(RegSeconds, seconds, QString::number(seconds)); }
void TallyoSettings::setLMSRegStudentsDrop(const bool &drop)
{
    // True is stored with the text "Drop" and false with "Hold".
    store(RegStudents, drop, drop ? QStringLiteral("Drop") : QStringLiteral("Hold"));
}
void TallyoSettings::setChartColor(bool color)
{
    store(ResultsMC, color, color ? QStringLiteral("Color") : QStringLiteral("MonoChrome"));
}
void TallyoSettings::setChartType(const bool &categorized)
{
    store(ResultsNum, categorized, categorized ? QStringLiteral("categorized") : QStringLiteral("distributed"));
}
void TallyoSettings::setNumericPrecision(unsigned int precision)
{
    // The text is one less than the value. The qint64 cast keeps a precision of 0 from wrapping
    // around as unsigned arithmetic would, giving "-1".
    store(NumSig, precision, QString::number(qint64(precision) - 1));
}
// The text is the value minus 3, so 5 bins are written as "2". The signed cast keeps values below
// 3 negative instead of wrapping.
void TallyoSettings::setNumBins(unsigned int bins) { store(NumBins, bins, QString::number(qint64(bins) - 3)); }
void TallyoSettings::setAlphaPrecision(unsigned int precision)
{
    store(AlphaSig, precision, QString::number(qint64(precision) - 1));
}
void TallyoSettings::setShowLanguageSelection(bool show) { storeBool(ShowLanguageSelection, show); }
void TallyoSettings::setShowMeanAndStd(bool show) { storeBool(ShowStandardDeviation, show); }
void TallyoSettings::setChartShowRegisteredRemoteOnly(bool onlyRegistered)
{
    storeBool(ShowRegisteredRemoteOnly, onlyRegistered);
}
void TallyoSettings::setLMSOnlyRegistered(const bool &onlyRegistered) { storeBool(OnlyRegistered, onlyRegistered); }
void TallyoSettings::setUploadZeroAsZero(const bool &on) { storeBool(UploadZeroAsZero, on); }
void TallyoSettings::setUploadAbsentAsZero(const bool &on) { storeBool(UploadAbsentAsZero, on); }
void TallyoSettings::setIgnoreRegSslError(const bool &on) { storeBool(IgnoreRegSslError, on); }
void TallyoSettings::setClickerVu(const bool &on) { storeBool(ClickerVu, on); }
void TallyoSettings::setClickerVuFeedbackCorrect(const bool &on) { storeBool(ClickerVuFeedbackCorrect, on); }
void TallyoSettings::setClickerVuFeedbackChart(const bool &on) { storeBool(ClickerVuFeedbackChart, on); }
void TallyoSettings::setNetworkCheckDuringPolling(const bool &on) { storeBool(CheckNetworkInPolling, on); }
void TallyoSettings::setLongAnswerPolling(const bool &on) { storeBool(LongAnswerPolling, on); }
void TallyoSettings::setSelfPacedProgressAlertShow(const bool &on) { storeBool(SelfPacedProgressAlertShow, on); }
void TallyoSettings::setMcPollingOnly(const bool &on) { storeBool(McPollingOnly, on); }
void TallyoSettings::setMobileTab(const bool &on) { storeBool(MobileTab, on); }
void TallyoSettings::setCheckFreqInUse(const bool &on) { storeBool(CheckFreqInUse, on); }
void TallyoSettings::setBaseFirmwareVersion(unsigned int version)
{
    m_globalValues.insert(BaseFirmwareVersion, version);
    m_globalTexts.insert(BaseFirmwareVersion, QString::number(version));
}

unsigned int TallyoSettings::getParticipationRequirementSett() const
{
    // Maps a stored requirement code to a UI index: code 0→1, 1→2, 2→3, 3→0, 4→4. This inverts
    // setParticipationRequirementFromSett.
    static const unsigned int indexOfCode[] = {1, 2, 3, 0, 4};
    const unsigned int code = value(ParticipationRequirement).toUInt();
    // Codes of 5 or more fall back to index 0, the same index as code 3.
    return code < 5 ? indexOfCode[code] : 0;
}

void TallyoSettings::setParticipationRequirementFromSett(unsigned int index)
{
    switch (index) {
    case 1: setParticipationRequirement(0); break;
    case 2: setParticipationRequirement(1); break;
    case 3: setParticipationRequirement(2); break;
    case 4: setParticipationRequirement(4); break;
    // Any index other than 1 to 4 (including 0) stores code 3. So a code-3 setting round-trips
    // through index 0 unchanged.
    default: setParticipationRequirement(3); break;
    }
}

void TallyoSettings::setMcBaseDisplay(unsigned int display)
{
    static const char *const texts[] = {"num", "perc", "numandperc"};
    // Displays above 2 are clamped to 0. This keeps the texts[] lookup in bounds, and such input
    // is stored as "num".
    if (display > 2)
        display = 0;
    store(BaseMc, display, QString::fromLatin1(texts[display]));
}

void TallyoSettings::setMcDetail(unsigned int seconds)
{
    switch (seconds) {
    // The value is the seconds and the text is the matching index. Any count other than 5 or 10 is
    // stored as 2 seconds with text "0".
    case 5: store(BaseMultiple, 5u, QStringLiteral("1")); break;
    case 10: store(BaseMultiple, 10u, QStringLiteral("2")); break;
    default: store(BaseMultiple, 2u, QStringLiteral("0")); break;
    }
}

void TallyoSettings::setMcDetailParse(const unsigned int &index)
{
    static const unsigned int secondsOfIndex[] = {2, 5, 10};
    // Turns a UI index into seconds for setMcDetail. An index of 3 or more becomes 2 seconds, the
    // same result as index 0.
    setMcDetail(index < 3 ? secondsOfIndex[index] : 2);
}

void TallyoSettings::helperBaseDisplayNumAlphaIdx(const Key &key, unsigned int index)
{
    // Only index 1 selects "perc" with value 1; every other index, out-of-range ones included,
    // selects "num" with value 0.
    if (index == 1)
        store(key, 1u, QStringLiteral("perc"));
    else
        store(key, 0u, QStringLiteral("num"));
}

void TallyoSettings::helperBaseDisplayNumAlphaVal(const Key &key, const QString &text)
{
    // The comparison ignores case, so "PERC" selects index 1; any other text, including an empty
    // one, selects "num".
    helperBaseDisplayNumAlphaIdx(key, text.toLower() == QLatin1String("perc") ? 1 : 0);
}

void TallyoSettings::helperSecNumAlphaIdx(const Key &key, unsigned int index)
{
    static const unsigned int secondsOfIndex[] = {2, 5, 10};
    // An index above 2 resets to 0, which keeps the table lookup in bounds and stores 2 seconds.
    if (index > 2)
        index = 0;
    // Stores seconds as the value and the index as the text; for example, index 1 gives value 5
    // and text "1".
    store(key, secondsOfIndex[index], QString::number(index));
}

void TallyoSettings::helperSecNumAlphaVal(const Key &key, unsigned int seconds)
{
    // Translates seconds back to an index. Only 5 and 10 are recognised; any other count is stored
    // as 2 seconds.
    switch (seconds) {
    case 10: helperSecNumAlphaIdx(key, 2); break;
    case 5: helperSecNumAlphaIdx(key, 1); break;
    default: helperSecNumAlphaIdx(key, 0); break;
    }
}

void TallyoSettings::helperTopNumAlphaIdx(const Key &key, unsigned int index)
{
    // An out-of-range index becomes 1, not 0, so bad input stores a count of 2.
    if (index > 4)
        index = 1;
    // The value is the count (index + 1) and the text is the index; index 4 gives value 5 and text
    // "4".
    store(key, index + 1, QString::number(index));
}

void TallyoSettings::helperTopNumAlphaVal(const Key &key, unsigned int count)
{
    // Counts from 1 to 5 map to index count − 1. Anything else, including 0, maps to index 1,
    // giving a count of 2.
    helperTopNumAlphaIdx(key, (count >= 1 && count <= 5) ? count - 1 : 1);
}

void TallyoSettings::setNumBaseDisplayIdx(unsigned int index) { helperBaseDisplayNumAlphaIdx(BaseNum, index); }
void TallyoSettings::setNumSecIdx(unsigned int index) { helperSecNumAlphaIdx(BaseNumSec, index); }
void TallyoSettings::setNumTopIdx(unsigned int index) { helperTopNumAlphaIdx(BaseNumTop, index); }
void TallyoSettings::setAlphaBaseDisplayIdx(unsigned int index) { helperBaseDisplayNumAlphaIdx(BaseAlpha, index); }
void TallyoSettings::setAlphaSecIdx(unsigned int index) { helperSecNumAlphaIdx(BaseAlphaSec, index); }
void TallyoSettings::setAlphaTopIdx(unsigned int index) { helperTopNumAlphaIdx(BaseAlphaTop, index); }
// Reads m_courseTexts rather than value(). Since the helpers write the index as the text, this
// returns the index wherever that text is what m_courseTexts holds; for example, 5 seconds reads
// as 1.
unsigned int TallyoSettings::getNumSecIdx() const { return m_courseTexts.value(BaseNumSec).toUInt(); }
unsigned int TallyoSettings::getNumTopIdx() const { return m_courseTexts.value(BaseNumTop).toUInt(); }
unsigned int TallyoSettings::getAlphaSecIdx() const { return m_courseTexts.value(BaseAlphaSec).toUInt(); }
unsigned int TallyoSettings::getAlphaTopIdx() const { return m_courseTexts.value(BaseAlphaTop).toUInt(); }

void TallyoSettings::setTimerTime(unsigned int seconds)
{
    // Zero switches the timer to counting up. The seconds value is cleared and its text is left
    // empty.
    if (seconds == 0) {
        store(TimerMode, QStringLiteral("Up"), QStringLiteral("Up"));
        store(Timer, 0u, QString());
        return;
    }
    store(TimerMode, QStringLiteral("Down"), QStringLiteral("Down"));
    const unsigned int rest = seconds % 60;
    const unsigned int minutes = seconds / 60;
    // Zero-pads the seconds to two digits. Minutes are padded only when below 10 (seconds ≤ 599),
    // so 125 gives "02:05", 600 gives "10:00", and 3600 gives "60:00".
    const QString secondsText = (rest <= 9 ? QStringLiteral("0") : QString()) + QString::number(rest);
    const QString minutesText = (seconds <= 599 ? QStringLiteral("0") : QString()) + QString::number(minutes);
    store(Timer, seconds, minutesText + QLatin1Char(':') + secondsText);
}

void TallyoSettings::setTimerTime(QString text)
{
    // Parses "m:s" text. A missing or non-numeric part counts as 0, so "3" means 180 seconds, ""
    // means 0 (counting up), and any part after the second colon is ignored.
    const QStringList parts = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    const unsigned int minutes = parts.value(0).toUInt();
    const unsigned int seconds = parts.value(1).toUInt();
    setTimerTime(minutes * 60 + seconds);
}

void TallyoSettings::setPreventAppNap(bool prevent)
{
    storeBool(PreventAppNap, prevent);
    TYO7_DEBUG() << "App Nap Controller";
    // Enabling creates the controller only if none exists, so repeated calls never make a second
    // one.
    if (prevent) {
        if (!m_appNapController)
            m_appNapController = new CocoaAppNapController(true);
        return;
    }
    if (!m_appNapController)
        return;
    // On disable, the controller is resumed with false before it is deleted. The pointer is then
    // nulled so a later enable creates a fresh controller and a later disable does nothing.
    m_appNapController->resume(false);
    delete m_appNapController;
    m_appNapController = nullptr;
}

void TallyoSettings::setFreqAlert(unsigned int mode)
{
    static const char *const texts[] = {"0", "3", "2", "1", "-1"};
    if (mode > 4) {
        // An unknown mode would leave value and stored text disagreeing;
        // keep both as they were.
        TYO7_DEBUG() << "Should never go here. TallyoSettings setFreqAlert" << mode;
        return;
    }
    // The mode picks the text from texts[]. The value stays the raw mode from 0 to 4.
    store(FrequencyAlert, mode, QString::fromLatin1(texts[mode]));
}

namespace {
bool isFrequencyLetter(QChar letter)
{
    const QChar upper = letter.toUpper();
    // Accepts the letters A to D in either case.
    return upper >= QLatin1Char('A') && upper <= QLatin1Char('D');
}
} // namespace

bool TallyoSettings::setFrequency1(QChar letter)
{
    if (!isFrequencyLetter(letter))
        return false;
    // Only the upper-case letter is stored, and rejected letters leave the earlier setting
    // unchanged.
    store(Frequency1, letter.toUpper(), QString(letter.toUpper()));
    return true;
}

bool TallyoSettings::setFrequency2(QChar letter)
{
    if (!isFrequencyLetter(letter))
        return false;
    store(Frequency2, letter.toUpper(), QString(letter.toUpper()));
    return true;
}

bool TallyoSettings::setFrequencies(QChar first, QChar second)
{
    // Both setters run even when the first one fails, because each result is taken before they are
    // combined. So ('a', 'z') still stores A for the first frequency and returns false.
    const bool firstAccepted = setFrequency1(first);
    const bool secondAccepted = setFrequency2(second);
    return firstAccepted && secondAccepted;
}

QChar TallyoSettings::getFrequency(unsigned int which) const
{
    // Only 1 and 2 are valid selectors; any other number returns a null QChar.
    if (which == 1)
        return value(Frequency1).toChar().toUpper();
    if (which == 2)
        return value(Frequency2).toChar().toUpper();
    return QChar();
}

void TallyoSettings::setLMS(unsigned int type)
{
    // Type 0 is stored with an empty text; any other type uses the name from LMSManagement.
    store(Cms, type, type == 0 ? QString() : LMSManagement::convertToQString(type));
}

QString TallyoSettings::getDefaultLmsType() { return LMSManagement::convertToQString(m_defaultLmsType); }

void TallyoSettings::setLMSRegFlags(const int &flags)
{
    // Only 1 ("Name") and 2 ("ID") are kept as given. Every other flag value is stored as 3 with
    // "NameAndID".
    switch (flags) {
    case 1: store(RegDetails, 1, QStringLiteral("Name")); break;
    case 2: store(RegDetails, 2, QStringLiteral("ID")); break;
    default: store(RegDetails, 3, QStringLiteral("NameAndID")); break;
    }
}

void TallyoSettings::setNumSort(unsigned int order)
{
    // Only 1 selects numeric sorting; every other order is stored as 0, which isNumSortByPopular
    // reports as true.
    if (order == 1)
        store(ResultsNumSort, 1u, QStringLiteral("SortInNumeric"));
    else
        store(ResultsNumSort, 0u, QStringLiteral("SortByPopular"));
}

// Upper-cases again on read, so the result is upper case even if the stored value was not written
// by setInstructorRemoteId.
QString TallyoSettings::getInstructorRemoteId() const { return value(InstructorRemote).toString().toUpper(); }

QString TallyoSettings::getSelectedCourseMapForLms() const
{
    TYO7_DEBUG() << storeSettings2;
    // The setter stores the map untrimmed; leading and trailing whitespace is dropped only when it
    // is read.
    const QString map = value(LmsSelectedCourse).toString().trimmed();
    TYO7_DEBUG() << '"' + map + '"';
    return map;
}

QString TallyoSettings::getSelectedSectionMapForLms() const
{
    TYO7_DEBUG() << storeSettings2;
    const QString map = value(LmsSelectedSection).toString().trimmed();
    TYO7_DEBUG() << '"' + map + '"';
    return map;
}

// The course path is read from m_memoryValues, not through value(). Course and session names come
// from m_nameTexts.
QString TallyoSettings::getCurrentCoursePath() const { return m_memoryValues.value(CURRENT_COURSE_PATH).toString(); }
QString TallyoSettings::getCourseName() const { return m_nameTexts.value(GENERAL_SETTING_COURSE_NAME); }
QString TallyoSettings::getSessionName() const { return m_nameTexts.value(SESSION_NAME); }
unsigned int TallyoSettings::getScanFrequenciesTimeOut() const { return m_scanFrequenciesTimeOut; }

// Without an instructor registration (tests, or before the application hands
// it in) the forwards do nothing.
void TallyoSettings::changeInstructorRegistrationCourseInfo()
{
    if (!m_instructorRegistration)
        return;
    m_instructorRegistration->changeInstructorRegistrationCourseInfo(true);
}

void TallyoSettings::addCourseToInstructorRegistration(QString name)
{
    if (!m_instructorRegistration)
        return;
    m_instructorRegistration->addCourseToInstructorRegistration(name);
}

void TallyoSettings::deleteCourseFromInstructorRegistration(QString name)
{
    if (!m_instructorRegistration)
        return;
    m_instructorRegistration->deleteCourseFromInstructorRegistration(name);
}
