/*
 * Declares the settings store, which keys each setting by a Key number. That number indexes every
 * per-key map and is tied by linking() to one config.csv name and one validator. Typed values and
 * their config.csv texts live in twin course maps, while key 44 alone is read from machine-wide
 * maps. Named texts, such as the session and course names, sit apart in m_nameTexts and are looked
 * up by string. Construction fills the defaults, builds the key table and reads
 * ./Resources/poll_config.xml, so a new instance has every default and its key table before any
 * course is loaded.
 */
#pragma once

#include "settings/ichartsettings.h"

#include <QChar>
#include <QMap>
#include <QObject>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class CocoaAppNapController;
class IInstructorRegistrationLink;
class QDateTime;
class QFile;
class TallyoVariables;

// The settings store: every per-course setting, kept as a typed value and as
// the text that config.csv holds. Setters change values in memory only;
// callers save (saveToDisk) and announce (settingsUpdated) themselves.
class TallyoSettings : public QObject, public IChartSettings
{
    Q_OBJECT
public:
    // The numbers index storeSettings2, m_courseTexts, m_validators and m_keyNames. They run
    // without gaps from 0 to 61, which is the range clearCourseValues walks, so a new key goes
    // after 61 and the loop bound moves with it.
    enum Key : int {
        TimerMode = 0,
        Timer = 1,
        InstructorRemote = 2,
        Frequency1 = 3,
        Frequency2 = 4,
        FrequencyAlert = 5,
        SessionPoints = 6,
        PerformanceMaxPoints = 7,
        ParticipationPoints = 8,
        PerformanceAnyChoice = 9,
        PerformanceCorrectChoice = 10,
        ResultsMC = 11,
        ParticipationRequirement = 12,
        BaseMc = 13,
        BaseMultiple = 14,
        BaseNum = 15,
        BaseNumSec = 16,
        BaseNumTop = 17,
        BaseAlpha = 18,
        BaseAlphaSec = 19,
        BaseAlphaTop = 20,
        CommandBarTop = 21,
        CommandBarLeft = 22,
        GraphWidth = 23,
        GraphHeight = 24,
        GraphTop = 25,
        GraphLeft = 26,
        WelcomeMessage = 27,
        ResultsNum = 28,
        NumSig = 29,
        NumBins = 30,
        ShowStandardDeviation = 31,
        AlphaSig = 32,
        Cms = 33,
        WebCode = 34,
        OnlyRegistered = 35,
        LmsAdminWizardIndex = 36,
        RegDetails = 37,
        RegSeconds = 38,
        RegStudents = 39,
        ClickerVu = 40,
        ClickerVuFeedbackCorrect = 41,
        ClickerVuFeedbackChart = 42,
        CommandBarSize = 43,
        // clearCourseValues drops only course-map entries for this key, and storedText never reads
        // those.
        BaseFirmwareVersion = 44,
        Language = 45,
        ShowLanguageSelection = 46,
        PreventAppNap = 47,
        CheckNetworkInPolling = 48,
        IgnoreRegSslError = 49,
        // Together with CourseId, this key passes validate() whatever its text.
        LmsSelectedCourse = 50,
        LmsSelectedSection = 51,
        LongAnswerPolling = 52,
        // Keys 53, 54 and 56 get no name or validator in linking() and keep their values through
        // clearCourseValues.
        McPollingOnly = 53,
        MobileTab = 54,
        CourseId = 55,
        CheckFreqInUse = 56,
        ShowRegisteredRemoteOnly = 57,
        ResultsNumSort = 58,
        UploadZeroAsZero = 59,
        UploadAbsentAsZero = 60,
        SelfPacedProgressAlertShow = 61,
    };

    // These are names as they appear in config.csv lines; linking() pairs each per-key one with
    // its Key.
    static const QString SESSION_SETTING_TALLYO_TIMER_MODE;
    static const QString SESSION_SETTING_TALLYO_TIMER_TIME;
    static const QString GENERAL_SETTING_INSTRUCTOR_TALLYO_ID;
    static const QString GENERAL_SETTING_FREQUENCY1;
    static const QString GENERAL_SETTING_FREQUENCY2;
    static const QString GENERAL_SETTING_FREQUENCY_ALERT;
    static const QString SESSION_SETTING_TALLYO_PERFORMANCE_SESSIONPOINTS;
    static const QString SESSION_SETTING_TALLYO_PERFORMANCE_MAXPOINTS;
    static const QString SESSION_SETTING_TALLYO_PARTICIPATION_SCORE;
    static const QString SESSION_SETTING_TALLYO_PERFORMANCE_ANYCHOICE;
    static const QString SESSION_SETTING_TALLYO_PERFORMANCE_CORRECTCHOICE;
    static const QString WIDGET_BARCHART_COLOR;
    static const QString SESSION_SETTING_TALLYO_PARTICIPATION_REQUIREMENT;
    static const QString SESSION_SETTING_TALLYO_BASEDISPLAY_MC;
    static const QString SESSION_SETTING_TALLYO_BASEDISPLAY_MC_DETAIL;
    static const QString SESSION_SETTING_TALLYO_BASEDISPLAY_NUM;
    static const QString SESSION_SETTING_TALLYO_BASEDISPLAY_NUM_SEC;
    static const QString SESSION_SETTING_TALLYO_BASEDISPLAY_NUM_TOP;
    static const QString SESSION_SETTING_TALLYO_BASEDISPLAY_ALPHA;
    static const QString SESSION_SETTING_TALLYO_BASEDISPLAY_ALPHA_SEC;
    static const QString SESSION_SETTING_TALLYO_BASEDISPLAY_ALPHA_TOP;
    static const QString WIDGET_TALLYO_TOP;
    static const QString WIDGET_TALLYO_LEFT;
    static const QString WIDGET_CHART_WIDTH;
    static const QString WIDGET_CHART_HEIGHT;
    static const QString WIDGET_CHART_TOP;
    static const QString WIDGET_CHART_LEFT;
    static const QString GENERAL_SETTING_WELCOME;
    static const QString WIDGET_BARCHART_TYPE;
    static const QString WIDGET_BARCHART_BARDETAIL;
    static const QString WIDGET_BARCHART_HISTODETAIL;
    static const QString WIDGET_BARCHART_MEAN;
    static const QString WIDGET_BARCHART_ALPHASIG;
    static const QString LMS_TYPE;
    static const QString LMS_WEB;
    static const QString LMS_ONLY_REG;
    static const QString LMS_ADMIN_WIZARD_INDEX;
    static const QString LMS_REG;
    static const QString LMS_REG_SECONDS;
    static const QString LMS_REG_STUDENTS;
    static const QString TALLYOVU;
    static const QString TALLYOVUFEEDBACKCORRECT;
    static const QString TALLYOVUFEEDBACKCHART;
    static const QString WIDGET_COMMANDBARSIZE;
    static const QString BASEFIRMWAREVERSION;
    static const QString GENERAL_SETTING_LANGUAGE;
    static const QString GENERAL_SETTING_SHOW_LANGUAGE_SELECTION;
    static const QString GENERAL_SETTING_PREVENT_APP_NAP;
    static const QString CHECK_NETWORK_IN_POLLING;
    static const QString IGNORE_REG_SSL_ERROR;
    static const QString SELECTED_COURSE_MAP_FOR_LMS;
    static const QString SELECTED_SECTION_MAP_FOR_LMS;
    static const QString LONG_ANSWER_POLLING;
    static const QString GENERAL_SETTING_COURSE_ID;
    static const QString WIDGET_BARCHART_SHOW_REGISTERED_REMOTE_ONLY;
    static const QString WIDGET_BARCHART_NUM_SORT;
    static const QString UPLOAD_ZERO_AS_ZERO;
    static const QString UPLOAD_ABSENT_AS_ZERO;
    static const QString SPP_SETTING_PROGRESS_ALERT_SHOW;
    static const QString MC_POLLING_ONLY;
    static const QString MOBILE_TAB;
    // These two are keys of m_nameTexts rather than of the Key table, and clearCourseValues keeps
    // both entries.
    static const QString SESSION_NAME;
    static const QString GENERAL_SETTING_COURSE_NAME;
    static const QString CURRENT_COURSE_PATH;
    // This is the validator of the four points and score keys.
    static const QRegExp decimalRegExp;

    // variables may be null and is not owned. It is handed to clsGlobalSettingsXml, together with
    // this store, only while the global XML is not marked updated.
    explicit TallyoSettings(TallyoVariables *variables = nullptr, QObject *parent = nullptr);
    // Unregisters from clsGlobalSettingsXml only if still registered, and deletes
    // m_appNapController.
    ~TallyoSettings() override;

    // --- key table and value store ---
    void defaultSettingsValues();
    // Fills the key table; the constructor calls it once, after the defaults are set.
    void linking();
    // True only when the key has a validator and the whole text matches it, or when the key is
    // LmsSelectedCourse or CourseId.
    bool validate(int key, const QString &text) const;
    // "L" and the local start time as yyMMddhhmm, moved on by whole minutes
    // while a session file of that name exists in the current course.
    QString computeSessionName() const;
    // Drops any name given by setSessionName and makes a fresh one from the clock.
    void reInit();
    // Names the class session that starts now, after the minute it starts
    // in; a resumed session keeps the name setSessionName gave it.
    void nameStartingSession();
    using Clock = std::function<QDateTime()>;
    // The clock session names are read from; an empty one is the system's.
    static void setClock(Clock clock);

    // Stored text of a key as config.csv holds it (key 44: the machine-wide text).
    QString storedText(int key) const;
    // Typed value of a key (key 44: the machine-wide value).
    QVariant typedValue(int key) const;
    // Key 44 is looked up in the machine-wide texts, every other key in the course texts.
    bool hasStoredText(int key) const;
    // Returns an empty string for a key that linking() never named, such as MobileTab.
    QString keyName(int key) const { return m_keyNames.value(key); }
    // Takes a name such as SESSION_NAME, not a Key number.
    QString nameText(const QString &name) const { return m_nameTexts.value(name); }

    // --- accessors ---
    float getPerformanceScore() const;
    float getParticipationScore() const;
    unsigned int getParticipationRequirement() const;
    float getPerformanceParticipation() const;
    bool getSessionPoints() const;
    float getMaxPoints() const;
    unsigned int getMcBaseDisplay() const;
    unsigned int getMcDetail() const;
    bool getNumBaseDisplay() const;
    unsigned int getNumSec() const;
    unsigned int getNumTop() const;
    bool getAlphaBaseDisplay() const;
    unsigned int getAlphaSec() const;
    unsigned int getAlphaTop() const;
    int getToolBarTop() const;
    int getToolBarLeft() const;
    bool getToolBarSize() const;
    QString getCourseId() const;
    QString getWelcome() const;
    QString getLanguage() const;
    bool getShowLanguageSelection() const;
    bool getPreventAppNap() const;
    unsigned int getTimerTime() const;
    unsigned int getLMSType() const;
    unsigned int getLMSAdminWizardIndex() const;
    QString getLMSWebAddress() const;
    bool getLMSOnlyRegistered() const;
    int getLMSRegStudentsDetails() const;
    int getLMSRegSeconds() const;
    bool getLMSRegStudentsDrop() const;
    bool getUploadZeroAsZero() const;
    bool getUploadAbsentAsZero() const;
    // Kept with the course for compatibility only: TLS is always verified.
    bool getIgnoreRegSslError() const;
    bool getChartColor() const override;
    bool getChartType() const;
    unsigned int getNumSort() const;
    bool isNumSortByPopular() const override;
    unsigned int getNumericPrecision() const;
    unsigned int getNumBins() const;
    bool getShowMeanAndStd() const;
    unsigned int getAlphaPrecision() const;
    bool getChartShowRegisteredRemoteOnly() const;
    unsigned int getFreqAlert() const;
    unsigned int getBaseFirmwareVersion() const;
    bool getNetworkCheckDuringPolling() const;
    bool getLongAnswerPolling() const;
    bool getMcPollingOnly() const;
    bool getMobileTab() const;
    bool getCheckFreqInUse() const;
    bool getSelfPacedProgressAlertShow() const;
    int getBarChartWidth() const;
    int getBarChartHeight() const;
    int getBarChartTop() const;
    int getBarChartLeft() const;
    bool getClickerVu() const;
    bool getClickerVuFeedbackCorrect() const;
    bool getClickerVuFeedbackChart() const;

    void setPerformanceScore(float points);
    void setParticipationScore(float points);
    void setPerformanceParticipation(float points);
    void setMaxPoints(float points);
    void setParticipationRequirement(unsigned int code);
    void setSessionPoints(bool max);
    void setBarChartWidth(int width);
    void setBarChartHeight(int height);
    void setBarChartTop(int top);
    void setBarChartLeft(int left);
    void setToolBarTop(int top);
    void setToolBarLeft(int left);
    void setToolBarSize(const bool &normal);
    void setInstructorRemoteId(QString id);
    void setCourseId(QString id);
    void setWelcome(QString text);
    void setLanguage(const QString &language);
    void setLMSWebAddress(const QString &address);
    void setSelectedCourseMapForLms(const QString &map);
    void setSelectedSectionMapForLms(const QString &map);
    void setLMSAdminWizardIndex(unsigned int index);
    void setLMSRegSeconds(const int &seconds);
    void setLMSRegStudentsDrop(const bool &drop);
    void setChartColor(bool color);
    void setChartType(const bool &categorized);
    void setNumericPrecision(unsigned int precision);
    void setNumBins(unsigned int bins);
    void setAlphaPrecision(unsigned int precision);
    void setShowLanguageSelection(bool show);
    void setShowMeanAndStd(bool show);
    void setChartShowRegisteredRemoteOnly(bool onlyRegistered);
    void setLMSOnlyRegistered(const bool &onlyRegistered);
    void setUploadZeroAsZero(const bool &on);
    void setUploadAbsentAsZero(const bool &on);
    void setIgnoreRegSslError(const bool &on);
    void setClickerVu(const bool &on);
    void setClickerVuFeedbackCorrect(const bool &on);
    void setClickerVuFeedbackChart(const bool &on);
    void setNetworkCheckDuringPolling(const bool &on);
    void setLongAnswerPolling(const bool &on);
    void setSelfPacedProgressAlertShow(const bool &on);
    void setMcPollingOnly(const bool &on);
    void setMobileTab(const bool &on);
    void setCheckFreqInUse(const bool &on);
    void setBaseFirmwareVersion(unsigned int version);

    unsigned int getParticipationRequirementSett() const;
    void setParticipationRequirementFromSett(unsigned int index);
    void setMcBaseDisplay(unsigned int display);
    void setMcDetail(unsigned int seconds);
    void setMcDetailParse(const unsigned int &index);
    void helperBaseDisplayNumAlphaIdx(const Key &key, unsigned int index);
    void helperBaseDisplayNumAlphaVal(const Key &key, const QString &text);
    void helperSecNumAlphaIdx(const Key &key, unsigned int index);
    void helperSecNumAlphaVal(const Key &key, unsigned int seconds);
    void helperTopNumAlphaIdx(const Key &key, unsigned int index);
    void helperTopNumAlphaVal(const Key &key, unsigned int count);
    void setNumBaseDisplayIdx(unsigned int index);
    void setNumSecIdx(unsigned int index);
    void setNumTopIdx(unsigned int index);
    void setAlphaBaseDisplayIdx(unsigned int index);
    void setAlphaSecIdx(unsigned int index);
    void setAlphaTopIdx(unsigned int index);
    unsigned int getNumSecIdx() const;
    unsigned int getNumTopIdx() const;
    unsigned int getAlphaSecIdx() const;
    unsigned int getAlphaTopIdx() const;
    void setTimerTime(unsigned int seconds);
    void setTimerTime(QString text);
    void setPreventAppNap(bool prevent);
    void setFreqAlert(unsigned int mode);
    bool setFrequency1(QChar letter);
    bool setFrequency2(QChar letter);
    // True only when both letters were accepted.
    bool setFrequencies(QChar first, QChar second);
    QChar getFrequency(unsigned int which) const;
    void setLMS(unsigned int type);
    QString getDefaultLmsType();
    void setLMSRegFlags(const int &flags);
    void setNumSort(unsigned int order);
    QString getInstructorRemoteId() const;
    QString getSelectedCourseMapForLms() const;
    QString getSelectedSectionMapForLms() const;
    QString getCurrentCoursePath() const;
    QString getCourseName() const;
    QString getSessionName() const;
    unsigned int getScanFrequenciesTimeOut() const;
    // Seconds a frequency scan lasts (3); tests shorten it.
    void setScanFrequenciesTimeOut(unsigned int seconds) { m_scanFrequenciesTimeOut = seconds; }
    void changeInstructorRegistrationCourseInfo();
    void addCourseToInstructorRegistration(QString name);
    void deleteCourseFromInstructorRegistration(QString name);

    // --- files ---
    bool loadConfig(QFile &file);
    bool loadGlobalConfig(QFile &file);
    // Writes <folder>/SessionData/config.csv atomically; false when nothing
    // could be written or the folder is empty.
    bool savePersistence(const QString &folder);
    // Where saveToDisk() writes for the current course.
    QString configFilePath() const;
    QString exportCSVconfigFile() const;
    bool saveGlobalPersistence(const QString &base);
    QString exportCSVGlobalConfigFile() const;
    // The constructor calls it with ./Resources/poll_config.xml.
    bool loadPollConfig(QFile &file);
    bool getCourseSettings(QFile &file, QString &lmsType, QString &instructorRemote);
    void getLmsListOnAllCourses(const QString &coursesFolder, const QStringList &courses, QStringList &lmsTypes);
    void getLmsInstructorRemoteListOnAllCourses(const QString &coursesFolder, const QStringList &courses,
                                                QStringList &lmsTypes, QStringList &instructorRemotes);
    void settingsUpdated(bool bUpdateWebEnabled, bool bSaveButtonClicked);
    void setSessionName(const QString &name);
    void emitSignalToMoveToolBar();
    void emitCourseNameEditedSignal(QString name);
    void inspect() const;

    // Written by the gradebook window while it shows itself.
    bool m_gradebookWindowShown = false;
    // Set by the instructor registration when it is built; never cleared.
    IInstructorRegistrationLink *m_instructorRegistration = nullptr;

signals:
    void settingsUpdatedSignal(bool bUpdateWebEnabled, bool bSaveButtonClicked);
    void resetLocationSignal();
    void onCourseNameEditedSignal(QString);
    void onForceRefreshGradeBookWindow(bool pVarSaveButtonClicked);

public slots:
    // Makes the course folder current; ends the process with status -1 when
    // the folder does not exist.
    void setCurrentCoursePath(const QString &coursePath);
    // Writes the current course's config.csv; false when it could not be written (true without a course).
    bool saveToDisk();

private:
    // Returns the course value only; unlike typedValue, it does not redirect key 44.
    QVariant value(int key) const { return storeSettings2.value(key); }
    // Writes the typed value and its text to the course maps in one step.
    void store(int key, const QVariant &value, const QString &text);
    void storeBool(int key, bool on);
    // Adds one row to the validator map and to both name maps.
    void linkKey(int key, const QString &name, const QRegExp &validator);
    // Forgets everything a previous course brought in, so that a course's
    // settings come only from its own file and the defaults.
    void clearCourseValues();
    // Reads one line of a settings CSV file; false when it does not match.
    bool parseLine(const QString &line, QString &name, QString &text) const;
    bool validateEither(int key, const QString &text) const;
    using KnownSettingVisitor =
        std::function<void(int key, const QString &name, const QString &text)>;
    // Hands every line of a settings CSV file whose name is a known setting to
    // visit; false when the file cannot be opened.
    bool forEachKnownSetting(QFile &file, const KnownSettingVisitor &visit);
    void applyCourseValue(int key, const QString &text);
    // Returns <course>/SessionData/, or an empty string when no course is current.
    QString sessionFileBase() const;
    // A name is taken when <name>.xml or <name>.xraw exists there, and never taken without a
    // course.
    bool isSessionNameTaken(const QString &name) const;

    // Owned: the destructor deletes it.
    CocoaAppNapController *m_appNapController = nullptr;
    // Not owned, and may be null.
    TallyoVariables *m_variables = nullptr;
    // Named texts, such as the session and course names, keyed by name.
    QMap<QString, QString> m_nameTexts;
    // Lines of config.csv that do not parse, written back as they came.
    QList<QByteArray> m_unreadConfigLines;
    // The typed value of each Key for the current course, kept entry by entry with m_courseTexts
    // through store() and clearCourseValues.
    QMap<int, QVariant> storeSettings2;
    // One validator per linked Key; a key with none fails validate().
    QMap<int, QRegExp> m_validators;
    // The config.csv text of each Key, as store() wrote it.
    QMap<int, QString> m_courseTexts;
    // Inverse of m_keyNumbers; both are filled only by linkKey.
    QMap<int, QString> m_keyNames;
    QMap<QString, int> m_keyNumbers;
    // Machine-wide value and text; storedText, typedValue and hasStoredText read them for key 44
    // only.
    QMap<int, QVariant> m_globalValues;
    QMap<int, QString> m_globalTexts;
    QMap<QString, QVariant> m_memoryValues;
    // Bare file and folder names set in the constructor. m_pollConfigFileName is read from
    // ./Resources/, and m_sessionDataFolderName names the per-course folder that sessionFileBase
    // returns.
    QString m_configFileName;
    QString m_globalConfigFileName;
    QString m_pollConfigFileName;
    QString m_sessionDataFolderName;
    // The session name came from setSessionName: a resumed session's own.
    bool m_sessionNameGiven = false;
    unsigned int m_scanFrequenciesTimeOut = 3;
    // Set by defaultSettingsValues to the type chosen from the LMSConfig file, the seed or 1.
    unsigned int m_defaultLmsType = 1;
};
