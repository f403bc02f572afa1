// The students section of a session-summary file: the rows of a session
// (roster students with their remotes, then remotes that belong to nobody)
// and each row's results per question.
#include "reports/data/dlsessionsummary.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/progress.h"
#include "platform/loghandlers.h"
#include "platform/xmlsafetext.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

// Removes every '#', not only a leading one, so "##12" gives "12"; the parameter is a copy, so the
// caller's string is untouched.
QString withoutHashes(QString id)
{
    return id.remove(QLatin1Char('#'));
}

// The "#"-prefixed form the session's vote and loan tables are keyed by; "12", "#12" and "##12"
// all give "#12".
QString remoteTextOf(const QString &id)
{
    return QLatin1Char('#') + withoutHashes(id);
}

// Key that ignores case and outer spaces, used to match students across maps: " Ann " gives "ann".
QString studentKeyOf(const QString &id)
{
    return id.trimmed().toLower();
}

// Every attribute written in this file goes through XmlSafeText::clean first.
void attribute(QXmlStreamWriter *xml, const QString &name, const QString &value)
{
    xml->writeAttribute(name, XmlSafeText::clean(value));
}

} // namespace

// Rebuilds all per-session state, so nothing from an earlier session survives. Roster students
// come first, each with their registered remotes plus remotes lent to them in this session; then
// one row per remaining unregistered remote. With no session, the answer and loan tables are
// empty.
void DLSessionSummary::gatherAllStudentData(int sessionIndex, bool useCachedUnregisteredList)
{
    TYO7_DEBUG() << QStringLiteral("gatherAllStudentData(%1, %2) started...")
                        .arg(sessionIndex)
                        .arg(useCachedUnregisteredList ? 1 : 0);
    clsSession *session = sessionAt(sessionIndex);
    const StudentVoteTable answers = session ? session->studentVotes : StudentVoteTable();
    const QMap<QString, QStringList> registered =
        gradebookWindow ? gradebookWindow->getStudentClickerIDList() : QMap<QString, QStringList>();

    unregisteredIds.clear();
    rosterStudents.clear();
    responsesPerQuestion.clear();
    deletedQuestions.clear();
    loanedClickers.clear();
    studentRows.clear();
    m_rowsSeen.clear();
    // Parsed with a fixed locale; the default stays unless the session lists its questions below.
    questionCount = usLocale_toInt(sessionProperty_TotalQuestions_DefaultValue);
    deletedQuestionCount = usLocale_toInt(sessionProperty_DeletedQuestions_DefaultValue);

    if (gradebookWindow) {
        rosterStudents = gradebookWindow->sortedRoster;
        unregisteredIds = useCachedUnregisteredList ? gradebookWindow->getCachedUniqueUnRegisteredList()
                                                    : gradebookWindow->getUniqueUnRegisteredList();
        loanedClickers = gradebookWindow->studentLoanClickerIDMap;
    }
    const QHash<QString, QString> sessionLoans = session ? session->getLoanClicker() : QHash<QString, QString>();
    if (session) {
        responsesPerQuestion = session->responseCountByQuestion;
        deletedQuestions = session->deletedQuestions;
    }
    // A remote lent in this session belongs to its borrower, so it is taken out of the ownerless
    // list; only its first occurrence is removed.
    for (auto it = sessionLoans.cbegin(); it != sessionLoans.cend(); ++it) {
        const int at = unregisteredIds.indexOf(withoutHashes(it.key()));
        if (at >= 0)
            unregisteredIds.removeAt(at);
    }

    // The map lists kept and deleted questions alike: {1:false, 2:true, 3:false} gives
    // questionCount 3 and adds 1 to deletedQuestionCount.
    if (!deletedQuestions.isEmpty())
        questionCount = deletedQuestions.size();
    studentAnswers.clear();
    for (bool deleted : qAsConst(deletedQuestions))
        deletedQuestionCount += deleted ? 1 : 0;

    for (const LMSEntry &student : qAsConst(rosterStudents)) {
        const QString ownId = student.nickname.trimmed();
        QString key = studentKeyOf(ownId);
        // Registered remotes are looked up by the lowercase key first, then by the trimmed
        // nickname as written.
        QStringList remotes = registered.contains(key) ? registered.value(key) : registered.value(ownId);
        // Loans are tried the other way round: the nickname as written first, then the lowercase
        // key.
        const QStringList lent = loanedClickers.contains(ownId) ? loanedClickers.value(ownId) : loanedClickers.value(key);
        for (const QString &remote : lent) {
            TYO7_DEBUG() << '"' + remote + '"';
            // A lent remote joins the list only when clickerIdMap lacks it and this session
            // records a loan of its "#" form.
            if (!clickerIdMap.contains(remote) && sessionLoans.contains(remoteTextOf(remote)))
                remotes.append(withoutHashes(remote));
        }
        for (const QString &remote : qAsConst(remotes)) {
            const QString remoteText = remoteTextOf(remote);
            const auto loan = sessionLoans.constFind(remoteText);
            // If this session lends the remote to someone else, the row goes under the borrower's
            // key; key is not reset, so this student's later remotes use that key too.
            if (loan != sessionLoans.cend() && studentKeyOf(loan.value()) != studentKeyOf(key))
                key = studentKeyOf(loan.value());
            addRow(key, remoteText, answers);
        }
    }
    // Ownerless remotes use the remote as their key, giving rows such as "#12|#12".
    for (const QString &id : qAsConst(unregisteredIds)) {
        const QString remoteText = remoteTextOf(id);
        addRow(remoteText, remoteText, answers);
    }
    TYO7_DEBUG() << QStringLiteral("gatherAllStudentData(%1, %2) done")
                        .arg(sessionIndex)
                        .arg(useCachedUnregisteredList ? 1 : 0);
}

// Fixed English (United States), so parsing does not follow the user's settings; text that does
// not parse gives 0.
int DLSessionSummary::usLocale_toInt(const QString &text)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toInt(text);
}

// The row text is "key|#remote". A row differing only in case is not listed twice and keeps its
// first spelling, but its answer table is still replaced by this call's.
void DLSessionSummary::addRow(const QString &key, const QString &remoteText, const StudentVoteTable &answers)
{
    const QString rowText = key + QLatin1Char('|') + remoteText;
    if (!m_rowsSeen.contains(rowText.toLower())) {
        m_rowsSeen.insert(rowText.toLower());
        studentRows.append(rowText);
    }
    QMap<int, clsSession::QuestionInformation> table;
    if (answers.contains(remoteText)) {
        table = answers.value(remoteText);
    } else {
        // A remote the session does not list answered nothing.
        for (auto it = deletedQuestions.cbegin(); it != deletedQuestions.cend(); ++it) {
            // Only kept questions get a blank entry, so a silent remote still gets one result per
            // kept question.
            if (!it.value())
                table.insert(it.key(), clsSession::QuestionInformation());
        }
    }
    studentAnswers.insert(qMakePair(key, remoteText), table);
}

// Writes one student element per entry of studentRows, in order; with no session nothing is
// written. The bar advances once each time a row arrives after NumberGroupOfStudents counted rows,
// and is topped up at the end toward studentStep.
void DLSessionSummary::foreachS(QXmlStreamWriter *xml, int sessionIndex, const QString &columns, Progress *progress,
                                int studentStep)
{
    TYO7_DEBUG() << '"' + columns + '"';
    clsSession *session = sessionAt(sessionIndex);
    if (!session)
        return;
    // The countdown runs only when a progress object exists and was hidden at the start; it calls
    // timerTimeOut at most once.
    const bool hiddenAtStart = progress && !progress->isVisible();
    QElapsedTimer stopwatch;
    if (hiddenAtStart)
        stopwatch.start();
    bool shown = false;
    // The course figures are the same on every row; each one walks the
    // whole course, so they are read once per file.
    m_courseFigures = QStringList{grouped(lectures->getPointsPossible_forCourse()),
                                  grouped(lectures->getPerformanceTotal_forCourse()),
                                  grouped(lectures->getParticipationTotal_forCourse()),
                                  grouped(lectures->getPerformanceToalPercentage_forCourse()),
                                  grouped(lectures->getParticipationTotalPercentage_forCourse()),
                                  grouped(lectures->getCourseTotalPercentage_forCourse()),
                                  grouped(lectures->getAveragePoints_forCourse()),
                                  grouped(lectures->getAveragePerformanceTotal_forCourse()),
                                  grouped(lectures->getAverageParticipationTotal_forCourse())};
    int rowsSinceStep = 0;
    int steps = 0;
    int position = 0;
    for (const QString &rowText : qAsConst(studentRows)) {
        // With NumberGroupOfStudents of 10, rows 1 to 10 are counted, row 11 advances the bar and
        // resets the count, and the next advance comes on row 22.
        if (rowsSinceStep < Progress::NumberGroupOfStudents) {
            ++rowsSinceStep;
        } else {
            if (progress)
                progress->updateProgressBar(1);
            rowsSinceStep = 0;
            ++steps;
        }
        if (hiddenAtStart && !shown && stopwatch.elapsed() > Progress::CountDownTimerValueToShowProgressUI) {
            progress->timerTimeOut();
            shown = true;
        }
        writeStudent(xml, session, ++position, rowText, columns);
    }
    // Adds the steps not yet taken; if as many as studentStep were already taken, nothing more is
    // added.
    if (progress && studentStep - steps > 0)
        progress->updateProgressBar(studentStep - steps);
}

// Every name and id field starts as the row's remote text and is replaced as more is known. For a
// roster row, or a remote in clickerIdMap, the student id is the row key, and a name card found
// under that id gives "Surname, First".
void DLSessionSummary::writeStudent(QXmlStreamWriter *xml, clsSession *session, int position, const QString &rowText,
                                    const QString &columns)
{
    const QStringList parts = rowText.split(QLatin1Char('|'));
    const QString rowKey = parts.value(0).trimmed();
    const QString rowRemote = parts.value(1).trimmed();
    const QString bareId = withoutHashes(rowRemote.trimmed());
    const QString remoteText = QLatin1Char('#') + bareId;

    QString studentId = rowRemote;
    QString firstName = rowRemote;
    QString surname = rowRemote;
    QString remoteColumn = rowRemote;
    QString displayName = surname.trimmed() + QStringLiteral(", ") + firstName.trimmed();
    // An ownerless row "#12|#12" whose remote is not in clickerIdMap keeps "#12" as its id and
    // name.
    if (clickerIdMap.contains(bareId) || !rowKey.startsWith(QLatin1Char('#')))
        studentId = rowKey.trimmed();
    const auto card = studentInfo.constFind(studentId.trimmed());
    if (card != studentInfo.cend()) {
        firstName = card.value().getName();
        surname = card.value().getSurname();
        displayName = surname.trimmed() + QStringLiteral(", ") + firstName.trimmed();
    }
    // Hashless ids of 13 or more characters show nimboMaskUuidText as the remote; if no name card
    // replaced the first name, the name shows nimboDefaultText.
    if (bareId.trimmed().size() >= 13) {
        remoteColumn = GradebookWindow::nimboMaskUuidText;
        if (firstName.trimmed().compare(remoteText.trimmed(), Qt::CaseInsensitive) == 0)
            displayName = GradebookWindow::nimboDefaultText;
    }
    // Without "@name" among the columns, the name column repeats the student id unless the name
    // holds the default text.
    if (!columns.contains(QStringLiteral("@name"), Qt::CaseInsensitive)
        && !displayName.contains(GradebookWindow::nimboDefaultText))
        displayName = studentId;
    // Only a columns value of exactly "@RemoteId," (ignoring case and outer spaces) shows the
    // remote column in both id and name.
    if (columns.trimmed().toUpper() == QStringLiteral("@RemoteId,").trimmed().toUpper()) {
        if (!studentId.contains(GradebookWindow::nimboDefaultText, Qt::CaseInsensitive))
            studentId = remoteColumn;
        if (!displayName.contains(GradebookWindow::nimboDefaultText, Qt::CaseInsensitive))
            displayName = remoteColumn;
    }

    // Participation comes from the session by "#id" and performance from foreachSqr over the kept
    // questions; Total is their sum.
    const double participation = session->getParticipant_PartPoints(remoteText);
    double performance = 0.0;
    QMap<int, QuestionInfo> results;
    foreachSqr(qMakePair(rowKey, rowRemote), performance, results);

    xml->writeStartElement(QStringLiteral("student"));
    attribute(xml, QStringLiteral("idx"), QString::number(position));
    attribute(xml, QStringLiteral("n"), QStringLiteral("look up name"));
    attribute(xml, QStringLiteral("rid"), QString());
    attribute(xml, QStringLiteral("sid"), studentId);
    attribute(xml, QStringLiteral("StudentId"), studentId);
    attribute(xml, QStringLiteral("name"), displayName);
    attribute(xml, QStringLiteral("RemoteId"), remoteColumn);
    attribute(xml, QStringLiteral("Total"), grouped(participation + performance));
    attribute(xml, QStringLiteral("Perform"), grouped(performance));
    attribute(xml, QStringLiteral("Partic"), grouped(participation));
    attribute(xml, QStringLiteral("scorepercent"), QStringLiteral("999.99"));
    // These names and values are paired as the templates have always had
    // them; no template reads them.
    attribute(xml, QStringLiteral("studentperf"), grouped(lectures->getParticipant_PerformanceTotal(remoteText)));
    attribute(xml, QStringLiteral("studentperfpercent"),
              grouped(lectures->getParticipant_CourseAverageTotal(remoteText)));
    attribute(xml, QStringLiteral("PossiblePointsTotal"), m_courseFigures.value(0));
    attribute(xml, QStringLiteral("PossiblePointsPerformance"),
              grouped(lectures->getParticipant_PerformanceTotal(remoteText)));
    attribute(xml, QStringLiteral("PossiblePointsParticipation"),
              grouped(lectures->getParticipant_PartipationTotal(remoteText)));
    attribute(xml, QStringLiteral("StudentPointsPerformance"), m_courseFigures.value(1));
    attribute(xml, QStringLiteral("partipationtotal"), m_courseFigures.value(2));
    attribute(xml, QStringLiteral("StudentPointsTotalPercentage"),
              grouped(lectures->getParticipant_CourseTotal(remoteText)));
    attribute(xml, QStringLiteral("StudentPointsPerformancePercentage"),
              m_courseFigures.value(3));
    attribute(xml, QStringLiteral("StudentPointsParticipation"),
              m_courseFigures.value(4));
    attribute(xml, QStringLiteral("ClassAveragePointsTotal"), m_courseFigures.value(5));
    attribute(xml, QStringLiteral("ClassAveragePointsTotalPercentage"),
              m_courseFigures.value(6));
    attribute(xml, QStringLiteral("ClassAveragePointsPerformance"),
              m_courseFigures.value(7));
    attribute(xml, QStringLiteral("ClassAveragePerformancePercentage"),
              m_courseFigures.value(8));
    foreachSqrWrite(xml, results);
    xml->writeEndElement();
}

// Reads the row's answer table by its (key, remote) pair; a pair never added gives an empty table,
// so results stay empty and performance is unchanged.
void DLSessionSummary::foreachSqr(const QPair<QString, QString> &row, double &performance,
                                  QMap<int, QuestionInfo> &results)
{
    const QMap<int, clsSession::QuestionInformation> table = studentAnswers.value(row);
    const QString noResponse = QStringLiteral("(NR)");
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (deletedQuestions.value(it.key(), false))
            continue;
        const clsSession::QuestionInformation &answer = it.value();
        QString score = noResponse;
        // Negative points mean no score; otherwise the points are added rounded to two places, so
        // 2.346 adds 2.35.
        if (answer.points >= 0) {
            score = grouped(answer.points);
            performance += std::round(answer.points * 100.0) / 100.0;
        }
        // An empty vote is shown as "(NR)".
        const QString vote = answer.vote.isEmpty() || answer.vote == noResponse ? noResponse : answer.vote;
        QString correct;
        // correct is "-1" when no correct answer is set, "1" for a vote of exactly "(NR)", and
        // otherwise "1" only if some '|'-separated alternative matches the numeric vote, or the
        // vote when that is empty, ignoring case: "A|b" against "B" gives "1".
        if (answer.correctAnswer.trimmed().isEmpty()) {
            correct = QStringLiteral("-1");
        } else if (answer.vote.trimmed() == noResponse) {
            correct = QStringLiteral("1");
        } else {
            const QString checked =
                answer.numericVote.trimmed().isEmpty() ? answer.vote.trimmed() : answer.numericVote.trimmed();
            const QStringList alternatives = answer.correctAnswer.split(QLatin1Char('|'));
            correct = QStringLiteral("0");
            for (const QString &alternative : alternatives) {
                if (alternative.compare(checked, Qt::CaseInsensitive) == 0)
                    correct = QStringLiteral("1");
            }
        }
        // A "(NR)" vote in any case shows "(NR)" as the score, after its points were already added
        // to performance.
        if (vote.trimmed().toUpper() == noResponse)
            score = noResponse;
        QuestionInfo info;
        // Ids are "q" plus the question number, such as "q3"; keying results by number keeps them
        // in ascending order.
        info.id = QStringLiteral("q") + QString::number(it.key());
        info.score = score;
        info.vote = vote;
        info.response = vote;
        info.correct = correct;
        results.insert(it.key(), info);
    }
}

// One qr element holding a q element per result, in ascending question order; empty results still
// give an empty qr.
void DLSessionSummary::foreachSqrWrite(QXmlStreamWriter *xml, const QMap<int, QuestionInfo> &results)
{
    xml->writeStartElement(QStringLiteral("qr"));
    for (const QuestionInfo &info : results) {
        xml->writeStartElement(QStringLiteral("q"));
        attribute(xml, QStringLiteral("id"), info.id);
        attribute(xml, QStringLiteral("score"), info.score);
        attribute(xml, QStringLiteral("vote"), info.vote);
        attribute(xml, QStringLiteral("Response"), info.response);
        attribute(xml, QStringLiteral("icr"), info.correct);
        xml->writeEndElement();
    }
    xml->writeEndElement();
}
