/*
 * Base of the LMS connectors: it holds the wizard configuration, the gradebook window, the
 * connection index and the LMS address. It provides empty reply slots that HttpCommunication's
 * signals reach. It also supplies shared helpers: converting gradebook cells and column keys into
 * upload values, narrowing the unregistered remote IDs once a roster's registrations are known,
 * writing roster files atomically, and building or showing roster messages. Helpers that can run a
 * nested event loop (the table load, the message box) check a QPointer afterwards and report
 * whether this object survived.
 */
#include "lmsintegrator.h"

#include "export/dlexportdata.h"
#include "gradebook/window/gradebookwindow.h"
#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "roster/remoteidfilehandler.h"
#include "settings/clsglobalsettingsxml.h"

#include <QLocale>
#include <QMessageBox>
#include <QPointer>

const QString LMSIntegrator::CourseXML_CourseID_TG = QStringLiteral("id");
const QString LMSIntegrator::CourseXML_CourseName_TG = QStringLiteral("name");
const QString LMSIntegrator::CourseXML_Published_TG = QStringLiteral("published");
const QString LMSIntegrator::CourseXML_CourseMembership_TG = QStringLiteral("coursemembership");
const QString LMSIntegrator::CourseSectionSeparator = QStringLiteral(" - ");
const QString LMSIntegrator::ErrorMessge_NoStudentEnrolledInGradeBook =
    QStringLiteral("No student enrollment found in the roster.");
const QString LMSIntegrator::ErrorMessage_UsernmameEmpty_Message =
    QStringLiteral("Username is required and cannot be blank");
const QString LMSIntegrator::ErrorMessage_PasswordEmpty_Message =
    QStringLiteral("Password is required and cannot be blank");
const QString LMSIntegrator::ErrorMessage_SsoKeyEmpty_Message = QStringLiteral("SSO Key is required and cannot be blank");
// Unlike the other tag constants, this holds a complete empty root element, not just a tag name.
const QString LMSIntegrator::UploadXml_RootElement_Name_Tg = QStringLiteral("<coursegradebook></coursegradebook>");
const QString LMSIntegrator::UploadXml_RootElement_CourseId_Tg = QStringLiteral("courseid");
const QString LMSIntegrator::UploadXml_UserElement_Name_Tg = QStringLiteral("user");
const QString LMSIntegrator::UploadXml_UserElement_UserId_Tg = QStringLiteral("id");
const QString LMSIntegrator::UploadXml_UserElement_Type_Tg = QStringLiteral("usertype");
const QString LMSIntegrator::UploadXml_UserElement_LineItem_Name_Tg = QStringLiteral("lineitem");
const QString LMSIntegrator::UploadXml_UserElement_LineItem_SessionName_Tg = QStringLiteral("name");
const QString LMSIntegrator::UploadXml_UserElement_LineItem_PointsPossible_Tg = QStringLiteral("pointspossible");
const QString LMSIntegrator::UploadXml_UserElement_LineItem_Category_Tg = QStringLiteral("type");
const QString LMSIntegrator::UploadXml_UserElement_LineItem_Score_Tg = QStringLiteral("score");
const QString LMSIntegrator::UploadXml_UserElement_LineItem_PointsPossible_DefaultValue = QStringLiteral("100");
const QString LMSIntegrator::UploadXml_UserElement_LineItem_Category_DefaultValue =
    QStringLiteral("tallyo polling scores");
const QString LMSIntegrator::ErrorReporting_StudentNotEnrolled = QStringLiteral("Student(s) not enrolled in LMS");
const QString LMSIntegrator::ErrorReporting_ScoreLessThanExistingScore =
    QStringLiteral("Uploaded score less than existing score in LMS");
const QString LMSIntegrator::ErrorReporting_PointsPossible =
    QStringLiteral("Uploaded points possible less than existing points possible in LMS");
const QString LMSIntegrator::ErrorReporting_PointsPossiblePost =
    QStringLiteral("Uploaded points possible less than existing points possible in LMS");
const QString LMSIntegrator::ErrorReporting_GenericError = QStringLiteral("Generic Error");
const QString LMSIntegrator::ErrorUploadScore_ExistAssignment =
    QStringLiteral("Error: upload score with exist assignment");

// The configuration is moved in and kept as this connector's copy.
LMSIntegrator::LMSIntegrator(GradebookWindow *window, AdminWizardConfig config, unsigned int connectionIndex,
                             QObject *parent)
    : QObject(parent)
    , m_adminWizardConfig(std::move(config))
    , m_gradebookWindow(window)
    , m_connectionIndex(connectionIndex)
{
}

LMSIntegrator::~LMSIntegrator() = default;

// Empty handlers; they are connected to HttpCommunication's signals when this object is passed as
// a request's caller.
void LMSIntegrator::requestFinished(QString) {}

void LMSIntegrator::requestFinishedWithErr(QNetworkReply::NetworkError, QString) {}

bool LMSIntegrator::abortSync(bool abort)
{
    // Stores the flag that isAbortSync reports; the return value is false whatever is passed.
    m_abortSync = abort;
    return false;
}

bool LMSIntegrator::isAbortSync()
{
    return m_abortSync;
}

bool LMSIntegrator::isQualifying(const QStringList &row)
{
    // Missing columns read as empty, so a row with fewer than four columns never qualifies.
    return !row.value(0).startsWith(QLatin1Char('#')) && !row.value(2).startsWith(QLatin1Char('#')) &&
           !row.value(3).trimmed().isEmpty();
}

bool LMSIntegrator::cellCounts(const QString &cell, bool absentAsZero, bool zeroAsZero)
{
    // A no-vote cell counts only when absent votes are to be treated as zero.
    if (cell == DLExportData::pointOnUIForNoVote)
        return absentAsZero;
    // Unparseable text reads as 0, so with zeroAsZero false, "0", "abc" and "" do not count.
    return zeroAsZero || readScore(cell) > 0;
}

QString LMSIntegrator::cellToSend(const QString &cell, bool absentAsZero, bool zeroAsZero) const
{
    if (cellCounts(cell, absentAsZero, zeroAsZero))
        return cell;
    // A cell that does not count is sent as "0" when the configuration uploads unavailable scores
    // as zero; otherwise it is sent empty.
    if (m_adminWizardConfig.uploadUnAvailableScoresAsZero)
        return QStringLiteral("0");
    return QString();
}

double LMSIntegrator::readScore(const QString &text)
{
    QLocale english(QLocale::English, QLocale::UnitedStates);
    // Fixed US English with group separators rejected: "2.5" reads as 2.5, while "1,000" and "2,5"
    // read as 0.0.
    english.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = english.toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

QString LMSIntegrator::writeScore(double value)
{
    // Always two decimals: 3 becomes "3.00".
    return QString::number(value, 'f', 2);
}

QString LMSIntegrator::endpointUrl(const QString &path) const
{
    // Joined with exactly one slash whether or not the address ends with one: "base" or "base/"
    // plus "api" both give "base/api".
    return m_lmsUrl + (m_lmsUrl.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + path;
}

bool LMSIntegrator::takeUnregisteredSnapshot()
{
    m_unregisteredRemoteIds.clear();
    // Without a window the snapshot stays empty and the call still succeeds.
    if (!m_gradebookWindow)
        return true;
    // The unregistered remotes come from the sessions the table load reads;
    // after a cancelled load, or before any, they are read now, or matching
    // would look up nobody and register nothing.
    const bool noneKnown =
        m_gradebookWindow->unregisteredRemoteIDList.isEmpty() && m_gradebookWindow->unregisteredCloudIDList.isEmpty();
    // The table is reloaded only when both lists are empty, no lectures are loaded and no load is
    // running.
    if (noneKnown && !m_gradebookWindow->lectures && !m_gradebookWindow->isLoadRunning()) {
        const QPointer<LMSIntegrator> self(this);
        m_gradebookWindow->loadTableData(true);
        // The load can run events that destroy this object; false tells the caller not to touch it
        // again.
        if (!self)
            return false;
    }
    // Remote IDs come first, followed by cloud IDs.
    m_unregisteredRemoteIds = m_gradebookWindow->unregisteredRemoteIDList + m_gradebookWindow->unregisteredCloudIDList;
    return true;
}

bool LMSIntegrator::formatClickerRegistration(QString coursePath, QMap<QString, QString> registrations)
{
    Q_UNUSED(coursePath)
    if (m_gradebookWindow)
        m_gradebookWindow->ifNotExistingThenAppendRemoteID(registrations);
    // Only IDs the registry now holds leave the snapshot; one that could not be
    // registered is still the registration lookup's to find.
    RemoteIDFileHandler registry;
    registry.loadRegisteredStudents(m_gradebookWindow ? m_gradebookWindow->getCurrentCoursePath() : coursePath);
    for (auto entry = registrations.constBegin(); entry != registrations.constEnd(); ++entry) {
        QString id = entry.key();
        // The registry is asked without '#', while the snapshot holds the '#'-prefixed form. A key
        // 12AB that is now registered removes #12AB.
        if (!registry.ifClickerIDAlreadyRegistered(QString(id).remove(QLatin1Char('#'))))
            continue;
        if (!id.contains(QLatin1Char('#')))
            id.prepend(QLatin1Char('#'));
        m_unregisteredRemoteIds.removeAll(id);
    }
    TYO7_DEBUG() << "unregistered after the roster:" << m_unregisteredRemoteIds;
    return true;
}

bool LMSIntegrator::writeToFile(QString path, QString text)
{
    // On failure the error is only logged; the result tells the caller whether the file was
    // written.
    const AtomicFileWriter::Result result = AtomicFileWriter::write(path, text.toUtf8());
    if (!result)
        TYO7_DEBUG() << "could not write" << path << result.errorString;
    return result.ok;
}

const QString LMSIntegrator::fetchSessionName(QString columnKey, QMap<int, QStringList> sessionTable)
{
    const bool tails = clsGlobalSettingsXml::getGradeUploadUploadTails();
    const QStringList parts = columnKey.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    TYO7_DEBUG() << QStringLiteral("\"%1\"").arg(columnKey) << parts << sessionTable;
    // A key without '_' names no session and gives an empty name.
    if (parts.size() < 2)
        return QString();
    // Aggregate columns: with tails the full kind is used, otherwise a short form. For example,
    // Aggregate_Perf gives Aggregate_Performance or Total_PF, and Aggregate_Total gives
    // Aggregate_Total or "Aggregate Total".
    if (parts.at(0) == QLatin1String("Aggregate")) {
        const QString &kind = parts.at(1);
        if (kind == QLatin1String("Total") || kind == QLatin1String("Performance")
            || kind == QLatin1String("Participation"))
            return tails ? columnKey : QStringLiteral("Aggregate ") + kind;
        if (kind == QLatin1String("Perf"))
            return tails ? QStringLiteral("Aggregate_Performance") : QStringLiteral("Total_PF");
        if (kind == QLatin1String("Part"))
            return tails ? QStringLiteral("Aggregate_Participation") : QStringLiteral("Total_PR");
    }
    // Otherwise the first part is the session's index in sessionTable.
    const int index = parts.at(0).toInt();
    const auto session = sessionTable.constFind(index);
    if (session == sessionTable.constEnd())
        return QString();
    QString kind;
    // Parts after the index are trimmed and joined again with '_', so 3_Bonus_ X gives the kind
    // Bonus_X.
    for (int i = 1; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        kind = kind.trimmed().isEmpty() ? part : kind + QLatin1Char('_') + part;
    }
    QString suffix;
    const bool perf = kind.endsWith(QLatin1String("Perf"), Qt::CaseInsensitive);
    const bool part = kind.endsWith(QLatin1String("Part"), Qt::CaseInsensitive);
    // Example with session 3 named Quiz: 3_Perf gives Quiz_Performance with tails and Quiz_PF
    // without; 3_Bonus gives Quiz_Bonus with tails and plain Quiz without.
    if (tails)
        suffix = perf ? QStringLiteral("_Performance")
                      : part ? QStringLiteral("_Participation") : QLatin1Char('_') + kind;
    else
        suffix = perf ? QStringLiteral("_PF") : part ? QStringLiteral("_PR") : QString();
    QString name = session->value(1).trimmed();
    if (clsGlobalSettingsXml::getGradeUploadUseSessionDateAsName())
        name = session->value(4).trimmed().replace(QLatin1Char('/'), QLatin1Char('_'));
    TYO7_DEBUG() << QStringLiteral("\"%1\"").arg(name + suffix);
    return name + suffix;
}

const QString LMSIntegrator::fetchSessionPointsPossible(QString columnKey, QMap<int, QStringList> sessionTable)
{
    const QStringList parts = columnKey.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return UploadXml_UserElement_LineItem_PointsPossible_DefaultValue;
    const QString &kind = parts.at(1);
    int cell = 0;
    // Performance reads session column 2 and participation column 3; any other kind reads column
    // 0.
    if (kind == QLatin1String("Performance") || kind.toUpper() == QLatin1String("PERF"))
        cell = 2;
    else if (kind == QLatin1String("Participation") || kind.toUpper() == QLatin1String("PART"))
        cell = 3;
    if (parts.at(0) == QLatin1String("Aggregate")) {
        // Aggregates add that column over every session. Column 2 values of 10 and 5.5 give
        // "15.50".
        double sum = 0.0;
        for (const QStringList &cells : qAsConst(sessionTable))
            sum += readScore(cells.value(cell));
        return writeScore(sum);
    }
    const auto session = sessionTable.constFind(parts.at(0).toInt());
    if (session == sessionTable.constEnd())
        return UploadXml_UserElement_LineItem_PointsPossible_DefaultValue;
    const QString text = session->value(cell);
    // A session value that is not a positive number falls back to the default of 100.
    return readScore(text) > 0 ? text.trimmed() : UploadXml_UserElement_LineItem_PointsPossible_DefaultValue;
}

QString LMSIntegrator::rosterFileText(const QMap<QString, QString> &lines,
                                      const QMap<QString, QStringList> &internalIdMap,
                                      QString (*idColumn)(const QString &))
{
    QString text;
    for (auto line = lines.constBegin(); line != lines.constEnd(); ++line) {
        text += line.value();
        if (idColumn) {
            const QString &key = line.key();
            // The internal ID is looked up by the exact key, then the lower-case key, then the
            // upper-case key; a line with no match gets no extra column.
            auto found = internalIdMap.constFind(key);
            if (found == internalIdMap.constEnd())
                found = internalIdMap.constFind(key.toLower());
            if (found == internalIdMap.constEnd())
                found = internalIdMap.constFind(key.toUpper());
            if (found != internalIdMap.constEnd())
                text += idColumn(found->value(0));
        }
        text += QLatin1Char('\n');
    }
    return text;
}

namespace {
// Marked for translation but stored as English; the getters below return that English text, and tr
// translates it only where it is shown.
const char *const kNoReply = QT_TRANSLATE_NOOP(
    "LMSIntegrator", "The server is not responding and has timed out. Please check your entries and try again.");
const char *const kNotWritten = QT_TRANSLATE_NOOP(
    "LMSIntegrator",
    "The roster could not be saved to %1. Please check that the course folder can be written to and try again.");
const char *const kRosterError = QT_TRANSLATE_NOOP("LMSIntegrator", "Roster Download Error");
const char *const kNoRoster = QT_TRANSLATE_NOOP("LMSIntegrator", "No roster found");
} // namespace

QString LMSIntegrator::noReplyMessage()
{
    return QString::fromUtf8(kNoReply);
}

QString LMSIntegrator::rosterNotWrittenMessage(const QString &path, bool translated)
{
    // translated selects tr's text; otherwise the English text is used, for example in logs.
    // Either way %1 receives the path.
    return (translated ? tr(kNotWritten) : QString::fromUtf8(kNotWritten)).arg(path);
}

QString LMSIntegrator::noRosterFoundMessage()
{
    return QString::fromUtf8(kNoRoster);
}

QString LMSIntegrator::noDataToUploadMessage()
{
    return QStringLiteral("No data found to upload.");
}

bool LMSIntegrator::showRosterError(const QString &message)
{
    // A blank message shows nothing and counts as success.
    if (message.trimmed().isEmpty())
        return true;
    const QPointer<LMSIntegrator> self(this);
    QMessageBox box(QMessageBox::Information, tr(kRosterError), tr(kRosterError));
    // The message is passed through tr, so an English catalogue text is shown translated, and any
    // other text appears unchanged.
    box.setInformativeText(tr(message.toUtf8().constData()));
    box.exec();
    // exec runs a nested loop during which this object can be destroyed; false tells the caller to
    // stop using it.
    return !self.isNull();
}
