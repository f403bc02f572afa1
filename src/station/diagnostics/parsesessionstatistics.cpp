/*
 * Turns a session's history file into vote statistics in one pass. analyse reads the file line by
 * line. For each line, checkVoteDataRecord updates the polling state and fills m_lineSequences for
 * vote reports, and countVoteLine then checks sequence continuity and adds to the counters. State
 * carries from line to line: polling on or off, the remotes already counted in the current poll,
 * the last sequence number and the previous line. The constructor finally turns the counters into
 * text and appends the summary.
 */
#include "parsesessionstatistics.h"

#include "platform/loghandlers.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QTextStream>

namespace {

// Each record in a vote report takes five bytes: one that is not read here, three of remote key
// and one of sequence number.
constexpr int kRecordSize = 5;

} // namespace

ParseSessionStatistics::ParseSessionStatistics(const QString &sessionName, const QString &filePath,
                                               QString &report, QObject *parent)
    : QObject(parent)
{
    analyse(filePath);
    // Any name containing ".hex" loses its last four characters, so "Lab3.hex" shows as "Lab3".
    m_sessionName = sessionName.contains(".hex") ? sessionName.left(sessionName.size() - 4) : sessionName;
    m_totalLossesOfVotes = QString::number(m_losses);
    m_totalCountedVotes = QString::number(m_counted);
    m_totalReceivedWhilePollingOff = QString::number(m_receivedWhilePollingOff);
    m_totalReceivedVotes = QString::number(m_received);
    m_historyFilePath = filePath;
    QString reportPairs;
    // Keys sort as text, so "(10,12)" comes before "(9,11)", and a gap seen twice is listed once.
    // The field gets " (7,9)," pieces, while the report gets space-separated ones.
    for (auto it = m_lostPairs.constBegin(); it != m_lostPairs.constEnd(); ++it) {
        m_lostSequenceNumbers += QString(" %1,").arg(it.key());
        reportPairs += QString(" %1").arg(it.key());
    }
    report += "Total Losses of Votes: " + m_totalLossesOfVotes + "\n\n";
    report += "Sequence Number of Lost Votes: " + reportPairs + "\n\n";
    report += "Total Counted Vote Records: " + m_totalCountedVotes + "\n\n";
    report += "Total Received Vote Records: " + m_totalReceivedVotes + "\n\n";
    report += "Session Received Vote History File: " + m_historyFilePath;
}

void ParseSessionStatistics::analyse(const QString &filePath)
{
    QFile file(filePath);
    // With an empty or unopenable path, every counter stays 0.
    if (filePath.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (checkVoteDataRecord(line))
            countVoteLine(line);
        // Kept for every line, vote or not, so countVoteLine compares against the line just
        // before.
        m_previousLine = line;
        TYO7_DEBUG() << line;
        ++m_lineNumber;
    }
}

void ParseSessionStatistics::countVoteLine(const QString &line)
{
    for (const auto &entry : qAsConst(m_lineSequences)) {
        const int s = entry.first;
        // 255 followed by 0 is the sequence number wrapping round, not a loss.
        const bool wraps = s == 0 && m_lastSequence == 255;
        // A loss is a sequence number that is neither the last one again nor one more. It is not
        // counted on the first vote line or on a line that repeats the previous one verbatim. Last
        // 7 then 9 records "(7,9)" as one loss, whatever the size of the gap.
        if (m_voteLinesSeen > 0 && s != m_lastSequence + 1 && s != m_lastSequence && !wraps
            && line != m_previousLine) {
            qDebug().noquote() << QString("ParseSessionStatistics(): loss of vote --lastSequenceNumber=%1, "
                                          "sequenceNumber=%2, rawLineNum=%3")
                                      .arg(m_lastSequence)
                                      .arg(s)
                                      .arg(m_lineNumber);
            m_lostPairs.insert(QString("(%1,%2)").arg(m_lastSequence).arg(s), true);
            ++m_losses;
        }
        m_lastSequence = s;
        m_counted += entry.second;
        if (!m_polling)
            ++m_receivedWhilePollingOff;
    }
    // Received counts the distinct sequence numbers in each line, not records.
    m_received += m_lineSequences.size();
    ++m_voteLinesSeen;
}

bool ParseSessionStatistics::checkVoteDataRecord(const QString &line)
{
    if (line.isEmpty())
        return false;
    // Cleared here so that a vote line never carries entries from an earlier one.
    m_lineSequences.clear();
    // fromHex skips characters that are not hex digits.
    const QByteArray bytes = QByteArray::fromHex(line.toLatin1());
    if (bytes.size() < 4)
        return false;
    const auto byte = [&bytes](int i) { return static_cast<quint8>(bytes.at(i)); };
    // This header turns polling on and resets the counted remotes, so each remote counts at most
    // once per poll; the next header turns polling off.
    if (byte(0) == 0x01 && byte(1) == 0x11 && byte(2) == 0xAA) {
        m_polling = true;
        m_countedRemotes.clear();
        return false;
    }
    if (byte(0) == 0x01 && byte(1) == 0x12 && byte(2) == 0xAA) {
        m_polling = false;
        return false;
    }
    if (byte(0) != 0x02 || byte(1) != 0x30)
        return false;
    // Byte 3 is the payload length, and the report needs that many bytes after the four-byte
    // header. A length of 5 with byte 4 equal to 0x86 is not treated as a vote.
    const int length = byte(3);
    if (bytes.size() >= 5 && length == 5 && byte(4) == 0x86)
        return false;
    if (bytes.size() < length + 4)
        return false;
    // Only whole records are read: a length of 12 gives two records, at offsets 4 and 9, and the
    // last two bytes are ignored.
    for (int k = 0; k < length / kRecordSize; ++k) {
        const int at = 4 + kRecordSize * k;
        // Three bytes, big-endian: 12 34 56 gives key 0x123456.
        const quint32 key = (quint32(byte(at + 1)) << 16) | (quint32(byte(at + 2)) << 8) | byte(at + 3);
        const int sequence = byte(at + 4);
        const bool counts = m_polling && !m_countedRemotes.contains(key);
        if (counts)
            m_countedRemotes.insert(key);
        int index = -1;
        for (int i = 0; i < m_lineSequences.size(); ++i) {
            if (m_lineSequences[i].first == sequence)
                index = i;
        }
        // One entry per sequence number; a later record with the same number replaces the earlier
        // record's counted flag.
        if (index < 0)
            m_lineSequences.append({sequence, counts ? 1 : 0});
        else
            m_lineSequences[index].second = counts ? 1 : 0;
    }
    return true;
}
