/*
 * Computes the score texts of the exports for one student and one session. For a roster student it
 * first settles which remote ID counts, drawing on the student's registered remotes and the
 * session's loans. It then reads total, performance and participation points under that ID and
 * formats each with numberText. setMemberVariables points the object at the course and the
 * registry, and it empties the caches that loansOf and registeredRemotesOf fill lazily, so it is
 * called before each export. getStudentContent chooses by content kind between name, course
 * average, the totals and session points.
 */
#include "dlpointsdata.h"

#include "export/igradebookexportsource.h"
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "platform/loghandlers.h"
#include "roster/remoteidfilehandler.h"

#include <QLocale>

#include <cmath>

const QString DLPointsData::absenceText = QStringLiteral("Ab");

namespace {
const QString kHash = QStringLiteral("#");

QString withHash(const QString &id)
{
    // Adds "#" only when the ID holds none anywhere, so "12AB" and "#12AB" both give "#12AB".
    return id.contains(kHash) ? id : kHash + id;
}

// Built once: an export formats three numbers for every student in every
// session, and making a QLocale looks its data up anew each time.
const QLocale &exportLocale()
{
    static const QLocale locale = [] {
        QLocale english(QLocale::English, QLocale::UnitedStates);
        // With the group separator omitted, 1234.5 is written as "1234.50" rather than "1234.50"
        // with a comma inside.
        english.setNumberOptions(QLocale::OmitGroupSeparator);
        return english;
    }();
    return locale;
}
} // namespace

DLPointsData::DLPointsData(TallyoSettings *settings, TallyoVariables *variables, IGradebookExportSource *window,
                           QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_variables(variables)
    , m_window(window)
{
}

DLPointsData::~DLPointsData() = default;

QString DLPointsData::numberText(double value)
{
    // Rounds first so that -0.001 is "0.00" and not "-0.00".
    double rounded = std::round(value * 100.0) / 100.0;
    // A rounded -0.001 becomes -0.0, which compares equal to 0.0 and is therefore replaced by
    // +0.0. NaN and infinities are also written as "0.00".
    if (rounded == 0.0 || !std::isfinite(rounded))
        rounded = 0.0;
    return exportLocale().toString(rounded, 'f', 2);
}

void DLPointsData::setMemberVariables(clsLectures *lectures, RemoteIDFileHandler *registry,
                                      const QMap<QString, QStringList> &studentClickerMap)
{
    m_lectures = lectures;
    m_registry = registry;
    m_studentClickerMap = studentClickerMap;
    // The caches are keyed by session pointer and student key and belong to the previous course
    // and registry, so they are emptied whenever those are set.
    m_loanMaps.clear();
    m_registeredRemotes.clear();
    m_studentsWithoutRemotes.clear();
}

// Gathered once per session and export: every student of the roster asks
// for it in every session. Hashed, since only lookups follow.
const QHash<QString, QStringList> &DLPointsData::loansOf(clsSession *session) const
{
    auto known = m_loanMaps.find(session);
    if (known != m_loanMaps.end())
        return *known;
    const QMap<QString, QStringList> &loans = session->getStudentIDToLoanClickerIDListMap();
    QHash<QString, QStringList> hashed;
    hashed.reserve(loans.size());
    for (auto loan = loans.cbegin(); loan != loans.cend(); ++loan)
        hashed.insert(loan.key(), loan.value());
    // Builds the hashed copy on the first request for a session; later requests return the cached
    // map without touching the session.
    return *m_loanMaps.insert(session, hashed);
}

// A student's registered remotes do not change during an export, but are
// asked for once per session.
const QStringList *DLPointsData::registeredRemotesOf(const QString &studentKey) const
{
    // Returns null when there is no registry, or when the student is already known to have no
    // remotes.
    if (!m_registry || m_studentsWithoutRemotes.contains(studentKey))
        return nullptr;
    auto known = m_registeredRemotes.constFind(studentKey);
    if (known != m_registeredRemotes.cend())
        return &*known;
    QStringList remotes;
    if (!m_registry->checkStudentAlreadyHasRemote(studentKey, remotes)) {
        // A negative answer is remembered as well, so the registry is asked at most once per
        // student and export.
        m_studentsWithoutRemotes.insert(studentKey);
        return nullptr;
    }
    return &*m_registeredRemotes.insert(studentKey, remotes);
}

int DLPointsData::getNumOfSessions() const
{
    return m_lectures ? m_lectures->sessions.size() : 0;
}

clsSession *DLPointsData::getSession(int index) const
{
    if (!m_lectures || index < 0 || index >= m_lectures->sessions.size())
        return nullptr;
    return m_lectures->sessions.at(index);
}

void DLPointsData::fillScores(const clsSession *session, const QString &id, double &performanceSum,
                              double &participationSum, QString &total, QString &performanceText,
                              QString &participationText) const
{
    // The session's points are added to the caller's running sums, and the three values are
    // formatted as texts.
    const double score = session->getParticipant_Score(id);
    const double performance = session->getParticipant_PerfPoints(id);
    const double participation = session->getParticipant_PartPoints(id);
    performanceSum += performance;
    participationSum += participation;
    total = numberText(score);
    performanceText = numberText(performance);
    participationText = numberText(participation);
}

// The ID (with "#") that counts for the student in the session; found is
// false when the student has neither a registration nor a loan there.
QString DLPointsData::chosenRosterRemote(clsSession *session, const QString &studentKey, bool &found) const
{
    const QHash<QString, QStringList> &loans = loansOf(session);
    const QStringList *registered = registeredRemotesOf(studentKey);
    const auto loan = loans.constFind(studentKey);
    found = registered || loan != loans.cend();
    if (!found)
        return QString();
    // all keeps the registered remotes first, then the loans, with any duplicates. Registered
    // ["A1"] plus loan ["A1"] gives one distinct ID and the result "#A1". Registered ["A1"] plus
    // loan ["B2"] is left to the window to pick; without a window the result is empty while found
    // stays true.
    QStringList all = registered ? *registered : QStringList();
    if (loan != loans.cend())
        all += *loan;
    TYO7_DEBUG() << "remote IDs of" << studentKey << all;
    QStringList distinct = all;
    distinct.removeDuplicates();
    QString chosen;
    if (distinct.size() == 1)
        chosen = distinct.first();
    else if (m_window)
        chosen = m_window->pickOneClickerIDPerStudent(all, distinct, session);
    return chosen.isEmpty() ? QString() : withHash(chosen);
}

QString DLPointsData::getStudentSessionPoints(QString name, QString studentKey, QString remoteId, QString,
                                              int sessionIndex, double &performanceSum, double &participationSum,
                                              QString &performanceText, QString &participationText,
                                              QString &usedRemoteId) const
{
    clsSession *session = getSession(sessionIndex);
    // With no sessions, or an index out of range, all three texts are "0.00" and the sums are left
    // untouched.
    if (getNumOfSessions() == 0 || !session) {
        performanceText = participationText = QStringLiteral("0.00");
        return QStringLiteral("0.00");
    }
    // Each path that finds no score returns "Ab" in all three texts and leaves the sums unchanged.
    performanceText = participationText = absenceText;
    QString total = absenceText;
    // A name or student key marks a roster student; otherwise remoteId alone is looked up, exactly
    // as given.
    if (!name.isEmpty() || !studentKey.isEmpty()) {
        bool found = false;
        const QString chosen = chosenRosterRemote(session, studentKey, found);
        if (!found || chosen.isEmpty() || !session->studentScores.contains(chosen))
            return total;
        fillScores(session, chosen, performanceSum, participationSum, total, performanceText, participationText);
        // Only the first remote that scores is recorded, and every "#" is stripped from it.
        if (usedRemoteId.isEmpty())
            usedRemoteId = QString(chosen).remove(kHash);
        return total;
    }
    if (!session->studentScores.contains(remoteId))
        return total;
    fillScores(session, remoteId, performanceSum, participationSum, total, performanceText, participationText);
    TYO7_DEBUG() << remoteId << total << performanceSum << participationSum;
    return total;
}

QString DLPointsData::getStudentContent(int contentKind, QString name, QString studentKey, QString remoteId,
                                        QString fourth, int sessionIndex, double &performanceSum,
                                        double &participationSum, QString &performanceText,
                                        QString &participationText) const
{
    // Kinds 0 to 4 choose a column; any other kind means session points, and the remote those use
    // is discarded.
    switch (contentKind) {
    case 0: return getStudentName(name, studentKey, remoteId, fourth, sessionIndex);
    case 1: return getStudentCourseAverage(name, studentKey, remoteId, fourth, sessionIndex);
    case 2: return getStudentCourseTotal(name, studentKey, remoteId, fourth, sessionIndex);
    case 3: return getStudentPerformanceTotal(name, studentKey, remoteId, fourth, sessionIndex);
    case 4: return getStudentParticipationTotal(name, studentKey, remoteId, fourth, sessionIndex);
    default: break;
    }
    QString used;
    return getStudentSessionPoints(name, studentKey, remoteId, fourth, sessionIndex, performanceSum,
                                   participationSum, performanceText, participationText, used);
}

// The name takes precedence, then the student key, then the remote ID.
QString DLPointsData::getStudentName(QString name, QString studentKey, QString remoteId, QString, int) const
{
    if (!name.isEmpty())
        return name;
    if (!studentKey.isEmpty())
        return studentKey;
    return remoteId;
}

QString DLPointsData::getStudentCourseAverage(QString name, QString studentKey, QString remoteId, QString,
                                              int) const
{
    double value = 0.0;
    if (getNumOfSessions() > 0) {
        if (!name.isEmpty() || !studentKey.isEmpty()) {
            QStringList registered;
            // For a roster student the course averages of all registered remotes are summed,
            // asking the registry directly.
            if (m_registry && m_registry->checkStudentAlreadyHasRemote(studentKey, registered)) {
                for (const QString &id : qAsConst(registered))
                    value += m_lectures->getParticipant_CourseAverageTotal(withHash(id));
            }
        } else {
            // For a lone remote ID the value is that ID's course average whenever any session
            // holds a score for it; it is not summed across sessions.
            for (const clsSession *session : qAsConst(m_lectures->sessions)) {
                if (session->studentScores.contains(remoteId))
                    value = m_lectures->getParticipant_CourseAverageTotal(remoteId);
            }
        }
    }
    // Rounds to a whole number, so 79.5 gives "80%". With no sessions, or no match, the text is
    // "0%".
    const QString text = exportLocale().toString(std::round(value), 'f', 0) + QLatin1Char('%');
    TYO7_DEBUG() << "course average" << text;
    return text;
}

QString DLPointsData::getStudentCourseTotal(QString, QString, QString, QString, int) const
{
    return QStringLiteral("0");
}

QString DLPointsData::getStudentPerformanceTotal(QString, QString, QString, QString, int) const
{
    return QStringLiteral("0");
}

QString DLPointsData::getStudentParticipationTotal(QString, QString, QString, QString, int) const
{
    return QStringLiteral("0");
}
