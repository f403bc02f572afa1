/*
 * Builds the general export table and the session summary from the gradebook state. loadLectures
 * must run first. It points the builder at the window's session list, or loads and owns one,
 * copies the window's roster, unregistered IDs and registry, and passes the lectures, registry and
 * clicker map to the DLPointsData member that scores each session. feedOutputData then stores the
 * caller's choices, writes a header row at key 0, and writes one row per unregistered ID and then
 * per roster student from key 1. Grouping 0 gives columns per session and grouping 1 one aggregate
 * over the chosen sessions. pointsChoice 0 to 3 picks total, performance, participation, or
 * performance and participation together.
 */
#include "dlexportdata.h"

#include "export/dlpointsdata.h"
#include "export/igradebookexportsource.h"
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "platform/loghandlers.h"
#include "roster/remoteidfilehandler.h"
#include "settings/tallyosettings.h"

#include <algorithm>

// These are the cells written for a session in which a voter has no points, chosen per LMS type by
// getPointOnUIForNoVoteLmsSpecific.
const QString DLExportData::pointOnUIForNoVote = QStringLiteral("NV");
const QString DLExportData::pointOnUIForNoVote_ANGEL = QStringLiteral("0");
const QString DLExportData::pointOnUIForNoVote_Blackboard;
// For Canvas the cell is two double-quote characters as text, which reads as an empty quoted cell
// once written.
const QString DLExportData::pointOnUIForNoVote_Canvas = QStringLiteral("\"\"");
const QString DLExportData::pointOnUIForNoVote_D2L;
const QString DLExportData::pointOnUIForNoVote_Moodle;
const QString DLExportData::pointOnUIForNoVote_Sakai;

DLExportData::DLExportData(TallyoSettings *settings, TallyoVariables *variables, IGradebookExportSource *window,
                           QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_variables(variables)
    , m_window(window)
    , m_pointsData(new DLPointsData(settings, variables, window, this))
{
}

DLExportData::~DLExportData() = default;

void DLExportData::loadLectures()
{
    // A list from the window is borrowed, so any list this builder owned is released. Otherwise a
    // fresh list is loaded from the current course path and owned until the next load.
    clsLectures *windowLectures = m_window ? m_window->exportLectures() : nullptr;
    if (windowLectures) {
        m_lectures = windowLectures;
        m_ownLectures.reset();
    } else {
        const QString coursePath = m_settings ? m_settings->getCurrentCoursePath() : QString();
        std::unique_ptr<clsLectures> own(new clsLectures(coursePath));
        own->loadSessions(nullptr);
        m_ownLectures = std::move(own);
        m_lectures = m_ownLectures.get();
    }
    // Without a window, each source here is empty or null, so feedRows writes no data rows.
    m_unregisteredIds = m_window ? m_window->exportUnregisteredIds() : QList<QString>();
    m_registry = m_window ? m_window->exportRemoteIdRegistry() : nullptr;
    m_rosterRecords = m_window ? m_window->exportRosterRecords() : QList<LMSEntry>();
    // The points helper must score against the same lecture list and registry this builder titles
    // columns from.
    m_pointsData->setMemberVariables(m_lectures, m_registry,
                                     m_window ? m_window->exportStudentClickerMap() : QMap<QString, QStringList>());
}

int DLExportData::getNumOfSessions() const
{
    return m_pointsData->getNumOfSessions();
}

clsSession *DLExportData::getSession(int index) const
{
    return m_pointsData->getSession(index);
}

unsigned int DLExportData::lmsType() const
{
    // Without settings, the general layout and its "NV" no-vote cell are used.
    return m_settings ? m_settings->getLMSType() : General;
}

bool DLExportData::absentAsZero() const
{
    return m_settings && m_settings->getUploadAbsentAsZero();
}

QString DLExportData::getPointOnUIForNoVoteLmsSpecific(unsigned int type, bool absentAsZero)
{
    // Counting absences as zero overrides every LMS choice, and General or unknown types fall to
    // "NV".
    if (absentAsZero)
        return QStringLiteral("0.00");
    switch (type) {
    case Angel: return pointOnUIForNoVote_ANGEL;
    case Blackboard: return pointOnUIForNoVote_Blackboard;
    case Canvas: return pointOnUIForNoVote_Canvas;
    case Desire2Learn: return pointOnUIForNoVote_D2L;
    case Moodle: return pointOnUIForNoVote_Moodle;
    case Sakai: return pointOnUIForNoVote_Sakai;
    default: return pointOnUIForNoVote;
    }
}

void DLExportData::storeChoices(const QMap<int, QStringList> &chosenSessions, bool lastName, bool firstName,
                                bool studentId, bool remoteId, int grouping, int pointsChoice)
{
    m_chosenSessions = chosenSessions;
    m_includeLastName = lastName;
    m_includeFirstName = firstName;
    m_includeStudentId = studentId;
    m_includeRemoteId = remoteId;
    m_grouping = grouping;
    m_pointsChoice = pointsChoice;
}

QStringList DLExportData::identityTitles() const
{
    QStringList titles;
    if (m_includeLastName)
        titles << QStringLiteral("Last Name");
    if (m_includeFirstName)
        titles << QStringLiteral("First Name");
    if (m_includeStudentId)
        titles << QStringLiteral("Student ID");
    if (m_includeRemoteId)
        titles << QStringLiteral("Remote ID");
    return titles;
}

void DLExportData::sortUnregisteredIds()
{
    std::sort(m_unregisteredIds.begin(), m_unregisteredIds.end());
}

void DLExportData::sortRosterRecords()
{
    // A stable sort keeps the roster's current order among students with the same surname.
    std::stable_sort(m_rosterRecords.begin(), m_rosterRecords.end(), LMSEntry::sortBySurname);
}

QString DLExportData::rosterName(const LMSEntry &entry)
{
    // For example, surname Smith and name Ann give "Smith, Ann". This is the name form handed to
    // the points lookup for a roster student.
    return entry.surname + QStringLiteral(", ") + entry.name;
}

QString DLExportData::pointsKindTitle(int pointsChoice)
{
    switch (pointsChoice) {
    case 0: return QStringLiteral("Total");
    case 1: return QStringLiteral("Performance");
    case 2: return QStringLiteral("Participation");
    default: return QString();
    }
}

QString DLExportData::firstRegisteredRemote(const QString &studentKey) const
{
    QStringList remotes;
    // The result is empty when there is no registry, when the lookup fails or when the student has
    // no remote, and only the first of several remotes is used.
    if (m_registry && m_registry->checkStudentAlreadyHasRemote(studentKey, remotes) && !remotes.isEmpty())
        return remotes.first();
    return QString();
}

void DLExportData::appendByChoice(QStringList &row, const QString &total, const QString &performance,
                                  const QString &participation) const
{
    // Choice 3 adds two cells, so each session or aggregate takes two columns, and values outside
    // 0 to 3 add none.
    switch (m_pointsChoice) {
    case 0: row << total; break;
    case 1: row << performance; break;
    case 2: row << participation; break;
    case 3: row << performance << participation; break;
    default: break;
    }
}

void DLExportData::appendScoreCells(QStringList &row, Voter &voter, const QString &noVote) const
{
    // The two sums are passed by reference on every call and later written as the grouping-1
    // aggregate, so they run across all chosen sessions.
    double performanceSum = 0.0;
    double participationSum = 0.0;
    bool voted = false;
    for (auto it = m_chosenSessions.constBegin(); it != m_chosenSessions.constEnd(); ++it) {
        QString performance;
        QString participation;
        QString total = m_pointsData->getStudentSessionPoints(voter.name, voter.studentKey, voter.remoteId,
                                                              QString(), it.key(), performanceSum,
                                                              participationSum, performance, participation,
                                                              voter.usedRemoteId);
        // A voter counts as having voted once any chosen session's total is something other than
        // the absence marker.
        if (total != DLPointsData::absenceText)
            voted = true;
        // Each absence marker among the three texts is replaced by the LMS-specific no-vote cell
        // before it reaches the row.
        for (QString *text : {&total, &performance, &participation}) {
            if (*text == DLPointsData::absenceText)
                *text = noVote;
        }
        if (m_grouping == 0)
            appendByChoice(row, total, performance, participation);
    }
    // Grouping 0 has already written its per-session cells, and grouping values other than 0 and 1
    // add no score cells at all.
    if (m_grouping != 1)
        return;
    // A voter absent from every chosen session gets no-vote cells instead of zero sums.
    if (!voted) {
        appendByChoice(row, noVote, noVote, noVote);
        return;
    }
    // The total is rebuilt as performance plus participation, so sums of 3.5 and 1 give a total
    // cell for 4.5, each formatted by numberText.
    appendByChoice(row, DLPointsData::numberText(performanceSum + participationSum),
                   DLPointsData::numberText(performanceSum), DLPointsData::numberText(participationSum));
}

bool DLExportData::feedOutputData(QMap<int, QStringList> &table, const QMap<int, QStringList> &chosenSessions,
                                  bool lastName, bool firstName, bool studentId, bool remoteId, int grouping,
                                  int pointsChoice)
{
    storeChoices(chosenSessions, lastName, firstName, studentId, remoteId, grouping, pointsChoice);
    feedHeader(table);
    feedRows(table);
    return true;
}

void DLExportData::feedHeader(QMap<int, QStringList> &table)
{
    QStringList row = identityTitles();
    // Header cells follow the same choice rules as appendByChoice, so each title sits over the
    // score cell it names.
    if (m_grouping == 1) {
        const QString aggregate = QStringLiteral("Aggregate ");
        if (m_pointsChoice == 3)
            row << aggregate + pointsKindTitle(1) << aggregate + pointsKindTitle(2);
        else if (m_pointsChoice >= 0 && m_pointsChoice < 3)
            row << aggregate + pointsKindTitle(m_pointsChoice);
    } else if (m_grouping == 0) {
        for (auto it = m_chosenSessions.constBegin(); it != m_chosenSessions.constEnd(); ++it) {
            clsSession *session = getSession(it.key());
            // A chosen index without a session adds no title columns.
            if (!session)
                continue;
            const QString name = session->getSessionName();
            const QString date = session->getSessionDate();
            const auto title = [&](int kind) { return name + QLatin1Char(' ') + pointsKindTitle(kind) + QLatin1Char(' ') + date; };
            appendByChoice(row, title(0), title(1), title(2));
        }
    }
    // A row is inserted only when it holds at least one title.
    if (!row.isEmpty())
        table.insert(0, row);
}

void DLExportData::feedRows(QMap<int, QStringList> &table)
{
    const unsigned int type = lmsType();
    TYO7_DEBUG() << "LMS type" << type;
    const QString noVote = getPointOnUIForNoVoteLmsSpecific(type, absentAsZero());
    // Data rows start at key 1, below key 0, whether or not a header was inserted.
    int next = 1;
    sortUnregisteredIds();
    for (const QString &id : qAsConst(m_unregisteredIds)) {
        // An unregistered ID has no student behind it, so the ID fills all four identity cells,
        // and the points lookup is given only the remote ID.
        QStringList row{id, id, id, id};
        Voter voter{QString(), QString(), id, QString()};
        appendScoreCells(row, voter, noVote);
        table.insert(next++, row);
    }
    sortRosterRecords();
    for (const LMSEntry &entry : qAsConst(m_rosterRecords)) {
        TYO7_DEBUG() << entry.surname << entry.name << entry.nickname;
        // The student key is the lower-cased nickname, and the fourth cell is the student's first
        // registered remote.
        Voter voter{rosterName(entry), entry.nickname.toLower(), QString(), QString()};
        QStringList row{entry.surname, entry.name, entry.nickname, firstRegisteredRemote(voter.studentKey)};
        appendScoreCells(row, voter, noVote);
        // When the registry gives no remote, the remote that the points lookup reported using
        // fills the cell instead.
        if (row.at(3).isEmpty() && !voter.usedRemoteId.isEmpty())
            row[3] = voter.usedRemoteId;
        table.insert(next++, row);
    }
}

void DLExportData::getSessionData(clsSession *session, QStringList &cells) const
{
    // The cells are cleared first, so a null session leaves them empty.
    cells.clear();
    if (!session)
        return;
    cells << DLPointsData::numberText(session->getPointsPossible()) << session->getSessionName()
          << DLPointsData::numberText(session->getPerformancePoints())
          << DLPointsData::numberText(session->getParticipationPoints())
          << clsSession::trMyShortDate(session->getSessionDateyyyymmdd(), QLocale::ShortFormat);
}

bool DLExportData::getAllSessions(QMap<int, QStringList> &table) const
{
    table.clear();
    // There is one row per session from index 0: name, date, points possible and average. The
    // performance and participation averages returned through the out-parameters are not used.
    for (int i = 0; i < getNumOfSessions(); ++i) {
        clsSession *session = getSession(i);
        double performance = 0.0;
        double participation = 0.0;
        const double average = session->getSessionAverage(performance, participation);
        table.insert(i, {session->getSessionName(), session->getSessionDate(),
                         DLPointsData::numberText(session->getPointsPossible()), DLPointsData::numberText(average)});
    }
    return true;
}
