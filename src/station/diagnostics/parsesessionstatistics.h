#pragma once

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

// Analyses a session's received-vote history file (one hexadecimal input
// report of the older base per line): how many vote records arrived, how
// many counted, how many came while no poll ran and where the base's
// sequence numbers show gaps. All the work happens in the constructor.
class ParseSessionStatistics : public QObject
{
    Q_OBJECT
public:
    // Appends a plain-text summary to report.
    ParseSessionStatistics(const QString &sessionName, const QString &filePath, QString &report,
                           QObject *parent = nullptr);
    ~ParseSessionStatistics() override = default;

    QString sessionName() const { return m_sessionName; }
    QString totalLossesOfVotes() const { return m_totalLossesOfVotes; }
    QString lostSequenceNumbers() const { return m_lostSequenceNumbers; }
    QString totalCountedVotes() const { return m_totalCountedVotes; }
    QString totalReceivedWhilePollingOff() const { return m_totalReceivedWhilePollingOff; }
    QString totalReceivedVotes() const { return m_totalReceivedVotes; }
    QString historyFilePath() const { return m_historyFilePath; }

private:
    // Decodes one line; true for a vote report, whose distinct sequence
    // numbers and counted flags are then in m_lineSequences.
    bool checkVoteDataRecord(const QString &line);
    void countVoteLine(const QString &line);
    void analyse(const QString &filePath);

    QString m_sessionName;
    QString m_totalLossesOfVotes;
    QString m_lostSequenceNumbers;
    QString m_totalCountedVotes;
    QString m_totalReceivedWhilePollingOff;
    QString m_totalReceivedVotes;
    QString m_historyFilePath;

    bool m_polling = false;
    QSet<quint32> m_countedRemotes;
    int m_lastSequence = 0;
    int m_voteLinesSeen = 0;
    QString m_previousLine;
    int m_lineNumber = 1;
    QVector<QPair<int, int>> m_lineSequences; // sequence number, counted flag
    int m_losses = 0;
    int m_counted = 0;
    int m_receivedWhilePollingOff = 0;
    int m_received = 0;
    QMap<QString, bool> m_lostPairs; // ordered by text
};
