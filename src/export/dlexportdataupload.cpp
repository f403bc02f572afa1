// The score table and session table of an LMS grade upload.

#include "dlexportdata.h"

#include "export/dlpointsdata.h"
#include "roster/remoteidfilehandler.h"

// Stores the choices first, because the header and row steps read them back from m_grouping,
// m_pointsChoice and m_chosenSessions instead of taking parameters. The return value is true in
// every case.
bool DLExportData::feedUploadScores(QMap<int, QStringList> &scores, QMap<int, QStringList> &sessions,
                                    const QMap<int, QStringList> &chosenSessions, bool lastName, bool firstName,
                                    bool studentId, bool remoteId, int grouping, int pointsChoice)
{
    storeChoices(chosenSessions, lastName, firstName, studentId, remoteId, grouping, pointsChoice);
    feedUploadScoresHeader(scores, sessions);
    feedUploadScoresRows(scores);
    return true;
}

void DLExportData::feedUploadScoresHeader(QMap<int, QStringList> &scores, QMap<int, QStringList> &sessions)
{
    QStringList row = identityTitles();
    // Adds the score column titles of one column group to row. A points choice of 3 gives two
    // titles and 0 to 2 give one; any other value gives none. For example, session key 5 with
    // choice 3 yields "5_Perf" and "5_Part".
    const auto titles = [&](const QString &prefix) {
        const QString head = prefix + QLatin1Char('_');
        if (m_pointsChoice == 3)
            row << head + QStringLiteral("Perf") << head + QStringLiteral("Part");
        else if (m_pointsChoice >= 0 && m_pointsChoice < 3)
            row << head + pointsKindTitle(m_pointsChoice);
    };
    // Grouping 0 gives one column group per chosen session and 1 gives a single "Aggregate" group;
    // either way each chosen session's data is put into sessions under its key. Any other grouping
    // leaves only the identity titles and fills no sessions.
    if (m_grouping == 0 || m_grouping == 1) {
        for (auto it = m_chosenSessions.constBegin(); it != m_chosenSessions.constEnd(); ++it) {
            QStringList cells;
            getSessionData(getSession(it.key()), cells);
            sessions.insert(it.key(), cells);
            if (m_grouping == 0)
                titles(QString::number(it.key()));
        }
        if (m_grouping == 1)
            titles(QStringLiteral("Aggregate"));
    }
    // Key 0 is reserved for the header, so student rows are numbered from 1; with no titles at all
    // the header is left out.
    if (!row.isEmpty())
        scores.insert(0, row);
}

void DLExportData::feedUploadScoresRows(QMap<int, QStringList> &scores)
{
    const unsigned int type = lmsType();
    int next = 1;
    sortUnregisteredIds();
    for (const QString &id : qAsConst(m_unregisteredIds)) {
        // An ID that belongs to no student fills all four identity cells with itself.
        QStringList row{id, id, id, id};
        Voter voter{QString(), QString(), id, QString()};
        appendScoreCells(row, voter, pointOnUIForNoVote);
        scores.insert(next++, row);
    }
    sortRosterRecords();
    for (const LMSEntry &entry : qAsConst(m_rosterRecords)) {
        Voter voter{rosterName(entry), entry.nickname.toLower(), QString(), QString()};
        // For these two LMS types the third cell takes the internal ID when it is not blank, and
        // the nickname otherwise.
        const bool secondIdFirst = type == Canvas || type == Desire2Learn;
        const QString idCell = secondIdFirst && !entry.internalId.trimmed().isEmpty() ? entry.internalId
                                                                                        : entry.nickname;
        QStringList row{entry.surname, entry.name, idCell, firstRegisteredRemote(voter.studentKey)};
        appendScoreCells(row, voter, pointOnUIForNoVote);
        // When the registry gives no remote for the fourth cell, the ID recorded in
        // voter.usedRemoteId is put there instead.
        if (row.at(3).isEmpty() && !voter.usedRemoteId.isEmpty())
            row[3] = voter.usedRemoteId;
        scores.insert(next++, row);
    }
}
