/*
 * Reads and writes TallyoSettings' files: the per-course settings CSV inside the course's
 * session-data folder, the global CSV under Resources, and the poll XML. setCurrentCoursePath
 * drives a course switch. It records the path and course name, resets course values to their
 * defaults, and then lays the course file and the global file over them. Each CSV line goes
 * through parseLine, is looked up in m_keyNumbers, is checked by validateEither and is handed to a
 * setter; forEachKnownSetting offers the same walk to readers that want only a few keys. On save,
 * exportCSVconfigFile's lines are written atomically, followed by the course-file lines loadConfig
 * could not parse, which it keeps in m_unreadConfigLines.
 */
#include "tallyosettings.h"

#include "platform/atomicfilewriter.h"
#include "platform/deliberateexit.h"
#include "platform/loghandlers.h"
#include "roster/lmsmanagement.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/settingscsvline.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {
// Compares case-insensitively: "True" and "TRUE" give true, while "1", "yes" and empty text give
// false.
bool isLowerTrue(const QString &text)
{
    return text.toLower() == QLatin1String("true");
}

// Poll options of poll_config.xml: "FALSE" in any case is false, anything
// else true.
bool pollAttributeMeaning(const QString &text)
{
    return text.toUpper() != QLatin1String("FALSE");
}

// Returns the writer's ok flag and logs the writer's error text when the write fails.
bool writeUtf8Atomically(const QString &path, const QString &text)
{
    const AtomicFileWriter::Result written = AtomicFileWriter::write(path, text.toUtf8());
    if (!written)
        TYO7_DEBUG() << "cannot write" << written.errorString;
    return written.ok;
}

// The file's lines as they are, without their line ends.
QList<QByteArray> readRawLines(QFile &file)
{
    const QByteArray content = file.readAll();
    QList<QByteArray> lines;
    int start = 0;
    // Splits on '\n', '\r' or the pair "\r\n", and the pair counts as one break, so "a\r\nb\n"
    // gives ["a", "b"]. A final line end adds no empty line, but "\n\r" counts as two breaks and
    // yields an empty line between them. An empty file gives an empty list.
    while (start < content.size()) {
        int end = start;
        while (end < content.size() && content.at(end) != '\n' && content.at(end) != '\r')
            ++end;
        lines << content.mid(start, end - start);
        // Steps past the break: two bytes for "\r\n", otherwise one. At the last byte, mid()
        // returns a single byte, which never equals the pair.
        start = end + (content.mid(end, 2) == "\r\n" ? 2 : 1);
    }
    return lines;
}

// Whole: a NUL or a damaged byte must not hide the lines after it.
QString decoded(const QByteArray &line)
{
    return QString::fromUtf8(line.constData(), line.size());
}
} // namespace

void TallyoSettings::setCurrentCoursePath(const QString &coursePath)
{
    TYO7_DEBUG() << "course path:" << '"' + coursePath + '"';
    // A path that is not an existing directory is reported at fatal level through
    // errorMessageHandler, followed by DeliberateExit::now(-1).
    if (!QFileInfo(coursePath).isDir()) {
        TYO7_DEBUG() << "Ops: it seems that the selected folder doesn't exist!";
        errorMessageHandler(QtFatalMsg, QMessageLogContext(),
                            QStringLiteral("TallyoSettings::setCurrentCoursePath(): Ops: it seems that the selected "
                                           "folder %1 doesn't exist!")
                                .arg(coursePath));
        DeliberateExit::now(-1);
    }
    m_memoryValues.insert(CURRENT_COURSE_PATH, coursePath);
    // The course name is the text after the last '/': "/data/courses/Bio101" gives "Bio101". A
    // path with no '/' gives the whole path, because lastIndexOf returns -1.
    const QString courseName = coursePath.mid(coursePath.lastIndexOf(QLatin1Char('/')) + 1);
    TYO7_DEBUG() << "course name:" << '"' + courseName + '"';
    m_nameTexts.insert(GENERAL_SETTING_COURSE_NAME, courseName);

    // reInit() runs first when the session name is already taken, so sessionFileBase() is read
    // only after it.
    if (isSessionNameTaken(getSessionName()))
        reInit();
    const QString sessionData = sessionFileBase();

    // Course values are cleared and set to defaults before the file is read. Any key absent from
    // the file, or whose value fails validation, therefore keeps its default rather than the
    // previous course's value.
    clearCourseValues();
    defaultSettingsValues();
    QFile config(sessionData + m_configFileName);
    if (config.exists()) {
        TYO7_DEBUG() << "Configuration file found!";
        loadConfig(config);
    }

    // The global file is looked up relative to the working directory, the same path
    // saveGlobalPersistence("./") writes. Without it, the base firmware version is set to 0.
    QFile globalConfig(QStringLiteral("./Resources/") + m_globalConfigFileName);
    if (globalConfig.exists()) {
        TYO7_DEBUG() << "Global Configuration file found!";
        loadGlobalConfig(globalConfig);
    } else {
        setBaseFirmwareVersion(0);
    }
}

// Logs every line, matched or not, and leaves the split to SettingsCsvLine::parse. Callers here
// use name and text only when it returns true.
bool TallyoSettings::parseLine(const QString &line, QString &name, QString &text) const
{
    TYO7_DEBUG() << '"' + line + '"';
    if (!SettingsCsvLine::parse(line, name, text)) {
        TYO7_DEBUG() << "line not matched";
        return false;
    }
    TYO7_DEBUG() << "MATCHED!";
    return true;
}

// Accepts text that validates as written or in lower case, so "TRUE" passes when only "true"
// validates. Callers still apply the original text, so setters must cope with either case, as
// isLowerTrue and the toLower comparisons in applyCourseValue do.
bool TallyoSettings::validateEither(int key, const QString &text) const
{
    if (validate(key, text) || validate(key, text.toLower()))
        return true;
    TYO7_DEBUG() << "Validation KO";
    return false;
}

bool TallyoSettings::loadConfig(QFile &file)
{
    // Returns false only when the file cannot be opened; in that case nothing is cleared or
    // emitted.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Cleared first, so a second load of the same course does not save the unread lines twice.
    m_unreadConfigLines.clear();
    const QList<QByteArray> lines = readRawLines(file);
    for (const QByteArray &raw : lines) {
        QString name;
        QString text;
        // Unparsed lines are kept as the raw bytes read, not as decoded text, so savePersistence
        // writes back exactly those bytes. Blank lines are dropped.
        if (!parseLine(decoded(raw), name, text)) {
            // Kept for the next save: someone may still need what we cannot read.
            // Lines without a name are the file's own, written afresh every time.
            if (!raw.trimmed().isEmpty() && !raw.startsWith("\"\","))
                m_unreadConfigLines.append(raw);
            continue;
        }
        // A known name whose value fails validation is skipped, which leaves the value held before
        // loading in place.
        if (m_keyNumbers.contains(name)) {
            const int key = m_keyNumbers.value(name);
            if (validateEither(key, text))
                applyCourseValue(key, text);
            continue;
        }
        TYO7_DEBUG() << "setting not recognized";
        TYO7_DEBUG() << "setting" << '"' + name + '"' << "not in parse";
        // Unknown names go into m_nameTexts, and exportCSVconfigFile writes them back. The course
        // name and session name are excluded, so the course name taken from the path and the
        // session name held in memory win over the file.
        if (name != GENERAL_SETTING_COURSE_NAME && name != SESSION_NAME)
            m_nameTexts.insert(name, text);
    }
    TYO7_DEBUG() << "END PARSING CONFIG.CSV FILE";
    file.close();
    // Sends the same notifications as settingsUpdated(true, false); the gradebook refresh is sent
    // only while that window is shown.
    emit settingsUpdatedSignal(true, false);
    if (m_gradebookWindowShown)
        emit onForceRefreshGradeBookWindow(false);
    return true;
}

void TallyoSettings::applyCourseValue(int key, const QString &text)
{
    const QString lower = text.toLower();
    switch (key) {
    // Only the exact text "Up" acts, setting the timer to 0; any other mode text leaves the timer
    // as it is.
    case TimerMode:
        if (text == QLatin1String("Up"))
            setTimerTime(0u);
        break;
    case Timer: setTimerTime(text); break;
    case InstructorRemote: setInstructorRemoteId(text); break;
    // Only the first character is used, so "AB" sets 'A'.
    case Frequency1: setFrequency1(text.at(0)); break;
    case Frequency2: setFrequency2(text.at(0)); break;
    case FrequencyAlert: {
        // Maps the file's number to the alert mode: -1 gives 4, 0 gives 0, 1 gives 3, 2 gives 2
        // and 3 gives 1, so "1" sets mode 3. Text that is not a number reads as 0 through toInt
        // and so sets mode 0; only other integers, such as 5, reach the log line.
        static const QMap<int, unsigned int> modeOfText{{-1, 4}, {0, 0}, {1, 3}, {2, 2}, {3, 1}};
        const int number = text.toInt();
        if (modeOfText.contains(number))
            setFreqAlert(modeOfText.value(number));
        else
            TYO7_DEBUG() << "convertion to int not successfully";
        break;
    }
    case SessionPoints: setSessionPoints(lower == QLatin1String("max")); break;
    case PerformanceMaxPoints: setMaxPoints(text.toFloat()); break;
    case ParticipationPoints: setParticipationScore(text.toFloat()); break;
    case PerformanceAnyChoice: setPerformanceParticipation(text.toFloat()); break;
    case PerformanceCorrectChoice: setPerformanceScore(text.toFloat()); break;
    case ResultsMC: setChartColor(lower == QLatin1String("color")); break;
    case ParticipationRequirement: setParticipationRequirement(text.toUInt()); break;
    case BaseMc:
        // Compared in lower case: "num" gives 0, "perc" gives 1 and any other text gives 2.
        setMcBaseDisplay(lower == QLatin1String("num") ? 0 : lower == QLatin1String("perc") ? 1 : 2);
        break;
    case BaseMultiple: setMcDetailParse(text.toUInt()); break;
    case BaseNum:
    // Both keys of each pair share one helper, which receives the key to tell them apart.
    case BaseAlpha: helperBaseDisplayNumAlphaVal(Key(key), text); break;
    case BaseNumSec:
    case BaseAlphaSec: helperSecNumAlphaIdx(Key(key), text.toUInt()); break;
    case BaseNumTop:
    case BaseAlphaTop: helperTopNumAlphaIdx(Key(key), text.toUInt()); break;
    case CommandBarTop: setToolBarTop(text.toInt()); break;
    case CommandBarLeft: setToolBarLeft(text.toInt()); break;
    case GraphWidth: setBarChartWidth(text.toInt()); break;
    case GraphHeight: setBarChartHeight(text.toInt()); break;
    case GraphTop: setBarChartTop(text.toInt()); break;
    case GraphLeft: setBarChartLeft(text.toInt()); break;
    case WelcomeMessage: setWelcome(text); break;
    case ResultsNum: setChartType(lower == QLatin1String("categorized")); break;
    // Stored one higher than written: "2" sets precision 3.
    case NumSig: setNumericPrecision(unsigned(text.toInt() + 1)); break;
    case NumBins: {
        const int n = text.toInt();
        // Values 0 to 7 map to 3 to 10 bins, so "4" gives 7, and values outside that range give 5.
        // Text that is not a number reads as 0 and gives 3.
        setNumBins(n >= 0 && n <= 7 ? unsigned(n + 3) : 5u);
        break;
    }
    case ShowStandardDeviation: setShowMeanAndStd(isLowerTrue(text)); break;
    case AlphaSig: {
        const int n = text.toInt();
        // Values 0 to 15 map to precision 1 to 16, so "7" gives 8, and values outside that range
        // also give 8.
        setAlphaPrecision(n >= 0 && n <= 15 ? unsigned(n + 1) : 8u);
        break;
    }
    case Cms: setLMS(LMSManagement::computeType(text)); break;
    case WebCode: setLMSWebAddress(text); break;
    case OnlyRegistered: setLMSOnlyRegistered(isLowerTrue(text)); break;
    case LmsAdminWizardIndex: setLMSAdminWizardIndex(text.toUInt()); break;
    // "name" gives 1, "id" gives 2 and any other text gives 3.
    case RegDetails: setLMSRegFlags(lower == QLatin1String("name") ? 1 : lower == QLatin1String("id") ? 2 : 3); break;
    case RegSeconds: setLMSRegSeconds(text.toInt()); break;
    // Passes true for any text except "hold", in any case.
    case RegStudents: setLMSRegStudentsDrop(lower != QLatin1String("hold")); break;
    case ClickerVu: setClickerVu(isLowerTrue(text)); break;
    case ClickerVuFeedbackCorrect: setClickerVuFeedbackCorrect(isLowerTrue(text)); break;
    case ClickerVuFeedbackChart: setClickerVuFeedbackChart(isLowerTrue(text)); break;
    // Passes true for any text except "small", in any case.
    case CommandBarSize: setToolBarSize(lower != QLatin1String("small")); break;
    case Language: setLanguage(text); break;
    case ShowLanguageSelection: setShowLanguageSelection(isLowerTrue(text)); break;
    case PreventAppNap: setPreventAppNap(isLowerTrue(text)); break;
    case CheckNetworkInPolling: setNetworkCheckDuringPolling(isLowerTrue(text)); break;
    case IgnoreRegSslError: setIgnoreRegSslError(isLowerTrue(text)); break;
    // Trimmed, unlike the other text values, so spaces around the value in the file do not reach
    // the stored course or section.
    case LmsSelectedCourse: setSelectedCourseMapForLms(text.trimmed()); break;
    case LmsSelectedSection: setSelectedSectionMapForLms(text.trimmed()); break;
    case LongAnswerPolling: setLongAnswerPolling(isLowerTrue(text)); break;
    case CourseId: setCourseId(text); break;
    case ShowRegisteredRemoteOnly: setChartShowRegisteredRemoteOnly(isLowerTrue(text)); break;
    case ResultsNumSort: setNumSort(lower == QLatin1String("sortinnumeric") ? 1 : 0); break;
    case UploadZeroAsZero: setUploadZeroAsZero(isLowerTrue(text)); break;
    case UploadAbsentAsZero: setUploadAbsentAsZero(isLowerTrue(text)); break;
    case SelfPacedProgressAlertShow: setSelfPacedProgressAlertShow(isLowerTrue(text)); break;
    // Known keys with no case here, such as BaseFirmwareVersion, only log.
    default: TYO7_DEBUG() << "Setting 2.0 not in enum"; break;
    }
}

// Calls visit with the key, name and text of each parsable line whose name is known, in file
// order. Other lines are skipped, and validation is left to the visitor. Returns false only when
// the file cannot be opened.
bool TallyoSettings::forEachKnownSetting(QFile &file, const KnownSettingVisitor &visit)
{
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = readRawLines(file);
    for (const QByteArray &raw : lines) {
        QString name;
        QString text;
        if (!parseLine(decoded(raw), name, text))
            continue;
        if (!m_keyNumbers.contains(name)) {
            TYO7_DEBUG() << "setting not recognized";
            TYO7_DEBUG() << "setting" << '"' + name + '"' << "not in parse";
            continue;
        }
        visit(m_keyNumbers.value(name), name, text);
    }
    file.close();
    return true;
}

// Applies only BaseFirmwareVersion from the global file; other known settings are validated and
// logged but not applied. A repeated setting is applied in file order, so the last valid one wins.
bool TallyoSettings::loadGlobalConfig(QFile &file)
{
    return forEachKnownSetting(file, [this](int key, const QString &name, const QString &text) {
        TYO7_DEBUG() << "there is a setting named" << '"' + name + '"';
        if (!validateEither(key, text))
            return;
        TYO7_DEBUG() << "Field validated";
        if (key == BaseFirmwareVersion)
            setBaseFirmwareVersion(text.toUInt());
        else
            TYO7_DEBUG() << "Setting 2.0 not in enum";
    });
}

bool TallyoSettings::savePersistence(const QString &folder)
{
    // An empty folder means there is no course, so nothing is written and false is returned.
    if (folder.isEmpty())
        return false;
    // Builds folder/<session-data folder>/<config file>, the same layout configFilePath() builds
    // from the current course.
    const QString path = folder + QLatin1Char('/') + m_sessionDataFolderName + QLatin1Char('/') + m_configFileName;
    QByteArray content = exportCSVconfigFile().toUtf8();
    // Unread lines go after the exported ones, each ending in '\n', so they survive the save but
    // move to the end of the file. They were kept as raw bytes, so nothing in them is re-encoded.
    for (const QByteArray &line : qAsConst(m_unreadConfigLines))
        content += line + '\n';
    const AtomicFileWriter::Result written = AtomicFileWriter::write(path, content);
    if (!written)
        TYO7_DEBUG() << "cannot write" << written.errorString;
    return written.ok;
}

QString TallyoSettings::exportCSVconfigFile() const
{
    QString text;
    for (auto it = m_courseTexts.cbegin(); it != m_courseTexts.cend(); ++it) {
        // BaseFirmwareVersion is left out of the course file; loadGlobalConfig is where that value
        // is read.
        if (it.key() == BaseFirmwareVersion)
            continue;
        text += SettingsCsvLine::format(m_keyNames.value(it.key()), it.value());
    }
    // Name texts follow: the course name, any session name, and any names loadConfig did not know,
    // so those settings survive a load and save.
    for (auto it = m_nameTexts.cbegin(); it != m_nameTexts.cend(); ++it)
        text += SettingsCsvLine::format(it.key(), it.value());
    TYO7_DEBUG() << '"' + text + '"';
    return text;
}

bool TallyoSettings::saveToDisk()
{
    // Without a course there is no file to keep.
    return getCurrentCoursePath().isEmpty() || savePersistence(getCurrentCoursePath());
}

QString TallyoSettings::configFilePath() const
{
    return getCurrentCoursePath() + QLatin1Char('/') + m_sessionDataFolderName + QLatin1Char('/') + m_configFileName;
}

bool TallyoSettings::saveGlobalPersistence(const QString &base)
{
    // base is joined without a separator, so it must end in '/'. "./" gives "./Resources/<global
    // file>", the path setCurrentCoursePath reads.
    return writeUtf8Atomically(base + QStringLiteral("Resources/") + m_globalConfigFileName,
                               exportCSVGlobalConfigFile());
}

QString TallyoSettings::exportCSVGlobalConfigFile() const
{
    QString text;
    // Every global text is written under its key's name; unlike the course export, no key is
    // skipped.
    for (auto it = m_globalTexts.cbegin(); it != m_globalTexts.cend(); ++it)
        text += SettingsCsvLine::format(m_keyNames.value(it.key()), it.value());
    return text;
}

bool TallyoSettings::loadPollConfig(QFile &file)
{
    const QString fileLine = QStringLiteral("TallyoSettings::loadPollConfig() configFile=%1")
                                 .arg(QFileInfo(file).absoluteFilePath());
    errorMessageHandler(QtDebugMsg, QMessageLogContext(), fileLine);
    TYO7_DEBUG() << fileLine;

    // First pass: straight double quotes replace the typographic ones (U+201C and U+201D) and the
    // file is rewritten, so the XML parser below sees ordinary quotes around attribute values. The
    // content is logged before and after the change.
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        QString content = QString::fromUtf8(bytes.constData(), bytes.size());
        file.close();
        if (content.contains(QChar(0x201D)) || content.contains(QChar(0x201C))) {
            const QString before = QStringLiteral("TallyoSettings::loadPollConfig() fileContent=%1");
            errorMessageHandler(QtDebugMsg, QMessageLogContext(), before.arg(content));
            TYO7_DEBUG() << before.arg(content);
            content.replace(QChar(0x201D), QLatin1Char('"'));
            content.replace(QChar(0x201C), QLatin1Char('"'));
            writeUtf8Atomically(file.fileName(), content);
            errorMessageHandler(QtDebugMsg, QMessageLogContext(), before.arg(content));
            TYO7_DEBUG() << before.arg(content);
        }
    }

    // Reopened so the parser reads what is now on disk. A file that opens but does not parse gives
    // a null root with no attributes, so both values stay as they were; only a file that cannot be
    // opened falls back to clsGlobalSettingsXml.
    if (file.open(QIODevice::ReadOnly)) {
        QDomDocument document;
        const bool parsed = document.setContent(&file);
        const QString parseLine = QStringLiteral("TallyoSettings::loadPollConfig() bDocRet=%1, xDoc.toString()=%2")
                                      .arg(parsed ? 1 : 0)
                                      .arg(document.toString(1));
        errorMessageHandler(QtDebugMsg, QMessageLogContext(), parseLine);
        TYO7_DEBUG() << parseLine;
        const QDomElement root = document.documentElement();
        if (root.hasAttribute(MC_POLLING_ONLY))
            setMcPollingOnly(pollAttributeMeaning(root.attribute(MC_POLLING_ONLY)));
        if (root.hasAttribute(MOBILE_TAB))
            setMobileTab(pollAttributeMeaning(root.attribute(MOBILE_TAB)));
    } else {
        setMcPollingOnly(clsGlobalSettingsXml::getShowMultipleChoiceOnly());
        setMobileTab(clsGlobalSettingsXml::getShowNimboTab());
    }
    file.close();
    // Set from clsGlobalSettingsXml whatever the poll file holds; the method returns true in every
    // case.
    setCheckFreqInUse(clsGlobalSettingsXml::getCheckFreqInUse());
    return true;
}

bool TallyoSettings::getCourseSettings(QFile &file, QString &lmsType, QString &instructorRemote)
{
    // Starts from the default LMS type and an empty remote, so a missing or unreadable file yields
    // those. Each valid InstructorRemote or Cms line overrides them, and the last such line in the
    // file wins.
    lmsType = getDefaultLmsType();
    instructorRemote.clear();
    // A course without a settings file has the defaults.
    forEachKnownSetting(file, [&](int key, const QString &, const QString &text) {
        if (!validateEither(key, text))
            return;
        if (key == InstructorRemote)
            instructorRemote = text;
        else if (key == Cms)
            lmsType = text;
        else
            TYO7_DEBUG() << "Setting 2.0 not in enum";
    });
    return true;
}

void TallyoSettings::getLmsListOnAllCourses(const QString &coursesFolder, const QStringList &courses,
                                            QStringList &lmsTypes)
{
    QStringList remotes;
    // The same walk as the full version, with the remotes discarded.
    getLmsInstructorRemoteListOnAllCourses(coursesFolder, courses, lmsTypes, remotes);
}

void TallyoSettings::getLmsInstructorRemoteListOnAllCourses(const QString &coursesFolder, const QStringList &courses,
                                                            QStringList &lmsTypes, QStringList &instructorRemotes)
{
    // The output lists are cleared, so they describe only the given courses. Each course adds its
    // LMS type once, in first-seen order, and adds its remote unless it is empty or already
    // listed. Courses A (Cms X, remote R1) and B (no file) give lmsTypes [X, default type] and
    // remotes [R1].
    lmsTypes.clear();
    instructorRemotes.clear();
    for (const QString &course : courses) {
        QFile config(coursesFolder + QLatin1Char('/') + course + QLatin1Char('/') + m_sessionDataFolderName
                     + QLatin1Char('/') + m_configFileName);
        QString lmsType;
        QString remote;
        getCourseSettings(config, lmsType, remote);
        if (!lmsTypes.contains(lmsType))
            lmsTypes << lmsType;
        if (!remote.isEmpty() && !instructorRemotes.contains(remote))
            instructorRemotes << remote;
    }
}

void TallyoSettings::settingsUpdated(bool bUpdateWebEnabled, bool bSaveButtonClicked)
{
    // Emits the flags as given; the gradebook refresh, carrying the save-button flag, is emitted
    // only while m_gradebookWindowShown is set.
    emit settingsUpdatedSignal(bUpdateWebEnabled, bSaveButtonClicked);
    if (m_gradebookWindowShown)
        emit onForceRefreshGradeBookWindow(bSaveButtonClicked);
}

void TallyoSettings::setSessionName(const QString &name)
{
    m_nameTexts.insert(SESSION_NAME, name);
    // Marks the name as set explicitly. The text sits with the other name texts, so
    // exportCSVconfigFile writes it too.
    m_sessionNameGiven = true;
}

void TallyoSettings::emitSignalToMoveToolBar()
{
    emit resetLocationSignal();
}

void TallyoSettings::emitCourseNameEditedSignal(QString name)
{
    emit onCourseNameEditedSignal(name);
}

void TallyoSettings::inspect() const
{
    // Returns before walking either map when debug output for the category is off.
    if (!tyo7Category().isDebugEnabled())
        return;
    TYO7_DEBUG() << "****** Settings dump ******************";
    TYO7_DEBUG() << "#### PUBLIC ####";
    TYO7_DEBUG() << m_nameTexts.keys();
    for (auto it = m_nameTexts.cbegin(); it != m_nameTexts.cend(); ++it)
        TYO7_DEBUG() << '"' + it.key() + '"' << ": " << '"' + it.value() + '"';
    // m_memoryValues, which holds the course path, takes no part in the exports here, unlike
    // m_nameTexts above.
    TYO7_DEBUG() << "#### PRIVATE ####";
    TYO7_DEBUG() << m_memoryValues.keys();
    for (auto it = m_memoryValues.cbegin(); it != m_memoryValues.cend(); ++it)
        TYO7_DEBUG() << '"' + it.key() + '"' << ": " << it.value();
    TYO7_DEBUG() << "***************************************";
}
