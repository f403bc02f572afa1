// The text of every gradebook body cell, and the one ID that counts for a
// student in a session.
#include "gradebook/window/gradebookwindow.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "platform/loghandlers.h"
#include "roster/remoteidfilehandler.h"

#include <QLocale>
#include <QSet>

namespace {

// Two decimals in the current locale, so 3.5 becomes "3.50" where the decimal sign is a point.
QString points(double value)
{
    return QLocale().toString(value, 'f', 2);
}

// Rounds to a whole number before adding the sign, so 87.6 becomes "88%".
QString percent(double value)
{
    return QLocale().toString(value, 'f', 0) + QLatin1Char('%');
}

// Adds a leading '#' only when missing, so "A1" and "#A1" both give "#A1" and an empty ID gives
// "#".
QString withHash(const QString &id)
{
    return id.startsWith(QLatin1Char('#')) ? id : QLatin1Char('#') + id;
}

} // namespace

// Null when no lectures are loaded or the index is outside the session list; the cell builders
// then show zero.
clsSession *GradebookWindow::sessionAt(int sessionIndex) const
{
    if (!lectures || sessionIndex < 0 || sessionIndex >= lectures->sessions.size())
        return nullptr;
    return lectures->sessions.at(sessionIndex);
}

// Columns 0 to 4 are the fixed columns: a label, a blank, then the course totals for points
// possible, performance and participation. Any later column shows the points possible of the
// session at sessionIndex. The text argument is ignored.
QString GradebookWindow::getPossiblePointsContent(int column, QString, int sessionIndex)
{
    switch (column) {
    case 0:
        return tr("Possible Points");
    case 1:
        return QString();
    case 2:
        return points(lectures ? lectures->getPointsPossible_forCourse() : 0.0);
    case 3:
        return points(lectures ? lectures->getPerformanceTotal_forCourse() : 0.0);
    case 4:
        return points(lectures ? lectures->getParticipationTotal_forCourse() : 0.0);
    default:
        break;
    }
    clsSession *session = sessionAt(sessionIndex);
    return points(session ? session->getPointsPossible() : 0.0);
}

// Same column layout as the possible-points row, filled with course and session averages.
QString GradebookWindow::getAveragePointsContent(int column, QString, int sessionIndex)
{
    switch (column) {
    case 0:
        return tr("Average Points");
    case 1:
        return QString();
    case 2: {
        const QString text = points(lectures ? lectures->getAveragePoints_forCourse() : 0.0);
        TYO7_DEBUG() << "GradebookWindow average points for course" << text;
        return text;
    }
    case 3:
        return points(lectures ? lectures->getAveragePerformanceTotal_forCourse() : 0.0);
    case 4:
        return points(lectures ? lectures->getAverageParticipationTotal_forCourse() : 0.0);
    default:
        break;
    }
    clsSession *session = sessionAt(sessionIndex);
    double performance = 0.0;
    double participation = 0.0;
    double average = 0.0;
    // A table load has scored every session again just before this row.
    if (session && m_sessionAverages.contains(session))
        average = m_sessionAverages.value(session);
    else if (session)
        average = session->getSessionAverage(performance, participation);
    const QString text = points(average);
    TYO7_DEBUG() << "GradebookWindow average points for session" << sessionIndex << text;
    return text;
}

// Same column layout again; the session percentage's performance and participation parts are
// discarded.
QString GradebookWindow::getAveragePercentContent(int column, QString, int sessionIndex)
{
    switch (column) {
    case 0:
        return tr("Average %");
    case 1:
        return QString();
    case 2:
        return percent(lectures ? lectures->getCourseTotalPercentage_forCourse() : 0.0);
    case 3:
        return percent(lectures ? lectures->getPerformanceToalPercentage_forCourse() : 0.0);
    case 4:
        return percent(lectures ? lectures->getParticipationTotalPercentage_forCourse() : 0.0);
    default:
        break;
    }
    clsSession *session = sessionAt(sessionIndex);
    double performance = 0.0;
    double participation = 0.0;
    return percent(session ? session->getSessionPercentage(performance, participation) : 0.0);
}

// Dispatches on column: 0 gives the name, 1 the course average, 2 to 4 a literal "0", and later
// columns the session points. Only the session columns add to the point totals, and only column 1
// can set flag. The fourth value is unused.
QString GradebookWindow::getStudentContent(int column, QString first, QString second, QString third, QString fourth,
                                           int sessionIndex, double &performancePoints, double &participationPoints,
                                           bool &flag)
{
    Q_UNUSED(fourth)
    if (column == 0)
        return getStudentName(first, second, third);
    if (column == 1)
        return getStudentCourseAverage(first, second, third, flag);
    if (column < numOfFixedColumns)
        return QStringLiteral("0");
    return getStudentSessionPoints(first, second, third, sessionIndex, performancePoints, participationPoints);
}

// Prefers the first value, then the second, then the ID with every '#' removed. An ID that is
// exactly 36 characters long after that removal is shown as an unknown NIMBO user rather than by
// its text.
QString GradebookWindow::getStudentName(const QString &first, const QString &second, const QString &third) const
{
    if (!first.isEmpty())
        return first;
    if (!second.isEmpty())
        return second;
    QString id = third;
    id.remove(QLatin1Char('#'));
    return id.size() == 36 ? tr("Unknown NIMBO User") : id;
}

// For an unregistered row (first and second empty) the average is read for the ID itself, and only
// if some session holds a score for it. For a roster student it adds the course averages of all
// registered remote IDs, so "A1" and "B2" give their sum. flag is set when the student has no
// remote ID or has two or more, and it is never cleared here.
QString GradebookWindow::getStudentCourseAverage(const QString &first, const QString &second, const QString &third,
                                                 bool &flag)
{
    double value = 0.0;
    if (lectures && !lectures->sessions.isEmpty()) {
        if (first.isEmpty() && second.isEmpty()) {
            const bool voted = std::any_of(lectures->sessions.cbegin(), lectures->sessions.cend(),
                                           [&third](clsSession *s) { return s->studentScores.contains(third); });
            if (voted)
                value = lectures->getParticipant_CourseAverageTotal(third);
        } else {
            QStringList remotes;
            if (!remoteIDFileHandler->checkStudentAlreadyHasRemote(second, remotes) || remotes.isEmpty()) {
                flag = true;
            } else {
                TYO7_DEBUG() << "GradebookWindow course average of" << remotes;
                for (const QString &remote : qAsConst(remotes))
                    value += lectures->getParticipant_CourseAverageTotal(withHash(remote));
                if (remotes.size() >= 2)
                    flag = true;
            }
        }
    }
    const QString text = percent(value);
    TYO7_DEBUG() << "GradebookWindow course average" << text;
    return text;
}

// Adds the ID's performance and participation points to the caller's running totals and returns
// only the formatted score.
QString GradebookWindow::scored(clsSession *session, const QString &id, double &performancePoints,
                                double &participationPoints, bool log) const
{
    const double score = session->getParticipant_Score(id);
    performancePoints += session->getParticipant_PerfPoints(id);
    participationPoints += session->getParticipant_PartPoints(id);
    if (log)
        TYO7_DEBUG() << "GradebookWindow score" << id << score << performancePoints << participationPoints;
    return points(score);
}

// A missing session shows 0.00 rather than absence. An unregistered ID counts as absent when the
// session has no score for it or its clicker was loaned.
QString GradebookWindow::getStudentSessionPoints(const QString &first, const QString &second, const QString &third,
                                                 int sessionIndex, double &performancePoints,
                                                 double &participationPoints)
{
    clsSession *session = sessionAt(sessionIndex);
    if (!session)
        return points(0.0);
    if (first.isEmpty() && second.isEmpty()) {
        if (!session->studentScores.contains(third) || !session->isClickerNotLoaned(third))
            return absenceText;
        return scored(session, third, performancePoints, participationPoints, true);
    }
    const QString chosen = pickOneClickerIDPerStudent(session, second, QString());
    // Only the null fallback is null here, because withHash never returns a null string; this case
    // means the student has neither a registered ID nor a loaned one.
    if (chosen.isNull())
        return absenceText;
    // Records each ID actually used for this student, keyed by the trimmed student ID and compared
    // without regard to case.
    QStringList &counted = studentSessionClickerIDMap[second.trimmed()];
    if (!counted.contains(chosen, Qt::CaseInsensitive))
        counted.append(chosen);
    if (!session->studentScores.contains(chosen))
        return absenceText;
    return scored(session, chosen, performancePoints, participationPoints, false);
}

// The loan map is cached per session only while a load runs; outside a load it is rebuilt on every
// call. Registered IDs come first and loaned IDs follow, so a later entry ranks higher in the
// tie-break.
QString GradebookWindow::pickOneClickerIDPerStudent(clsSession *session, QString studentID, QString fallback)
{
    // Each session's loans are gathered once per load, not once per student.
    if (!m_loanMaps.contains(session) || !m_loadRunning)
        m_loanMaps.insert(session, session->getStudentIDToLoanClickerIDListMap());
    const QMap<QString, QStringList> &loans = m_loanMaps[session];
    QStringList registered;
    remoteIDFileHandler->checkStudentAlreadyHasRemote(studentID, registered);
    const auto loan = loans.constFind(studentID);
    if (registered.isEmpty() && loan == loans.constEnd())
        return fallback;
    QStringList combined = registered;
    if (loan != loans.constEnd())
        combined.append(*loan);
    // Removes repeats with a case-sensitive comparison and keeps the first occurrence's order.
    QStringList distinct;
    for (const QString &id : qAsConst(combined))
        if (!distinct.contains(id))
            distinct.append(id);
    const QString chosen = distinct.size() == 1 ? distinct.first() : pickOneClickerIDPerStudent(combined, distinct, session);
    // An empty choice still names the cell's ID ("#"), which no session holds.
    return withHash(chosen);
}

// Despite its name, this returns the last position of the text, or -1 when it is absent.
int GradebookWindow::firstIndexOfSearchBackward(const QStringList &list, const QString &text)
{
    return list.lastIndexOf(text);
}

// Considers only the distinct IDs the session scored, looked up with a leading '#'. IDs shorter
// than 10 characters win over longer ones. Within each group, the ID whose last position in ids is
// highest wins. For ids ["12345678","AB12","ABCDEFGHIJK"], all scored, the result is "AB12". When
// none was scored, the result is an empty string.
QString GradebookWindow::pickOneClickerIDPerStudent(const QStringList &ids, const QStringList &distinctIds,
                                                    const clsSession *session)
{
    QString shortCandidate;
    int shortRank = -1;
    QString longCandidate;
    int longRank = -1;
    for (const QString &id : distinctIds) {
        if (!session->studentScores.contains(withHash(id)))
            continue;
        // The ID always comes from ids, so the rank is never -1 and the first scored candidate of
        // each group is always taken.
        const int rank = firstIndexOfSearchBackward(ids, id);
        if (id.size() < 10) {
            if (rank > shortRank) {
                shortRank = rank;
                shortCandidate = id;
            }
        } else if (rank > longRank) {
            longRank = rank;
            longCandidate = id;
        }
    }
    if (shortRank >= 0)
        return shortCandidate;
    if (longRank >= 0)
        return longCandidate;
    return QString();
}
