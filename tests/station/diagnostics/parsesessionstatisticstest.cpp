/*
 * Checks ParseSessionStatistics on history files written to a temporary folder: the figures it
 * reads from vote lines, the report text it appends and how it names a session. Each case is a
 * list of lines joined by newlines; kStart and kStop bracket a poll, and voteLine builds the vote
 * reports between them.
 */
#include "station/diagnostics/parsesessionstatistics.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace {

const char kStart[] = "0111AA00"; // a reply of at least four bytes
const char kStop[] = "0112AA00";

// One vote report of the older base: records of (remote number, sequence number).
QString voteLine(const std::vector<std::pair<int, int>> &records)
{
    // A fixed header, then the byte count in two hex digits: each record is 2+6+2 = 10 hex digits,
    // five bytes, so voteLine({{1, 5}}) gives 023000050100000105.
    QString line = QString("023000%1").arg(records.size() * 5, 2, 16, QChar('0'));
    for (const auto &r : records)
        line += QString("01%1%2").arg(r.first, 6, 16, QChar('0')).arg(r.second, 2, 16, QChar('0'));
    return line.toUpper();
}

struct Figures
{
    const char *name;
    QStringList lines;
    int losses;
    QString lostPairs;
    int counted;
    int offPolling;
    int received;
};

TEST(ParseSessionStatisticsTest, FiguresOfTheHistoryFiles)
{
    // Lost pairs are (previous, next) sequence numbers that don't follow on, sorted as text: 9,
    // 11, 10, 12 gives (9,11), (11,10) and (10,12), listed with (10,12) first because '1' sorts
    // before '9'. Counting needs an open poll and a remote voting again in the same poll is not
    // counted again; received counts every line, a repeated one included.
    const std::vector<Figures> cases = {
        {"first vote line never reports a loss", {kStart, voteLine({{1, 200}})}, 0, "", 1, 0, 1},
        {"wrap from 255 to 0 is no loss",
         {kStart, voteLine({{1, 254}}), voteLine({{2, 255}}), voteLine({{3, 0}}), voteLine({{4, 1}})}, 0, "", 4, 0, 4},
        {"5 then 7 is one loss", {kStart, voteLine({{1, 5}}), voteLine({{2, 7}})}, 1, " (5,7),", 2, 0, 2},
        {"a repeated line adds no loss but is received twice",
         {kStart, voteLine({{1, 5}}), voteLine({{2, 9}}), voteLine({{2, 9}})}, 1, " (5,9),", 2, 0, 3},
        {"a remote counts once per poll and again after the next start",
         {kStart, voteLine({{1, 1}}), voteLine({{1, 2}}), kStop, kStart, voteLine({{1, 3}})}, 0, "", 2, 0, 3},
        {"votes outside a poll are received, not counted",
         {voteLine({{1, 1}}), kStart, voteLine({{2, 2}}), kStop, voteLine({{3, 3}})}, 0, "", 1, 2, 3},
        {"lost pairs in text order",
         {kStart, voteLine({{1, 9}}), voteLine({{2, 11}}), voteLine({{3, 10}}), voteLine({{4, 12}})}, 3,
         " (10,12), (11,10), (9,11),", 4, 0, 4},
        {"records of one line, the same sequence number once",
         {kStart, voteLine({{1, 4}, {2, 4}, {3, 5}})}, 0, "", 2, 0, 2},
        {"malformed lines are ignored",
         {kStart, "", "02", "0230", "0230000A0100000101", "0230000586000000", "zz", "0330000501000001010"}, 0, "", 0,
         0, 0},
    };
    TempWorkingFolder folder;
    for (const Figures &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file, so each parse sees only that case's lines.
        const QString path = folder.writeFile("SessionData/L2612140900.hex", c.lines.join("\n").toUtf8() + "\n");
        QString report;
        const ParseSessionStatistics statistics("L2612140900.hex", path, report);
        EXPECT_EQ(statistics.sessionName(), "L2612140900");
        EXPECT_EQ(statistics.totalLossesOfVotes(), QString::number(c.losses));
        EXPECT_EQ(statistics.lostSequenceNumbers(), c.lostPairs);
        EXPECT_EQ(statistics.totalCountedVotes(), QString::number(c.counted));
        EXPECT_EQ(statistics.totalReceivedWhilePollingOff(), QString::number(c.offPolling));
        EXPECT_EQ(statistics.totalReceivedVotes(), QString::number(c.received));
        EXPECT_EQ(statistics.historyFilePath(), path);
    }
}

TEST(ParseSessionStatisticsTest, ReportAndNames)
{
    TempWorkingFolder folder;
    const QString path = folder.writeFile(
        "h.hex", (QStringList{kStart, voteLine({{1, 5}}), voteLine({{2, 7}})}.join("\n")).toUtf8());
    QString report = "before\n";
    const ParseSessionStatistics statistics("L26.hex.bak", path, report);
    EXPECT_EQ(statistics.sessionName(), "L26.hex"); // ".hex" inside: the last four characters go
    // The report gives losses, the lost pairs without their trailing comma, counted and received
    // votes and the file path, each block but the last ending in a blank line; it has no line for
    // votes outside a poll.
    EXPECT_EQ(report, "before\nTotal Losses of Votes: 1\n\nSequence Number of Lost Votes:  (5,7)\n\n"
                      "Total Counted Vote Records: 2\n\nTotal Received Vote Records: 2\n\n"
                      "Session Received Vote History File: "
                          + path);
    QString missing;
    // A missing file gives zero figures but keeps the given name and path.
    const ParseSessionStatistics none("S", folder.filePath("absent.hex"), missing);
    EXPECT_EQ(none.sessionName(), "S");
    EXPECT_EQ(none.totalReceivedVotes(), "0");
    EXPECT_EQ(none.historyFilePath(), folder.filePath("absent.hex"));
}

} // namespace
