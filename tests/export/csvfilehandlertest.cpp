/*
 * Checks CsvFileHandler's three writers and its reader through real files in a temporary folder.
 * The quoted writer and appendData wrap each cell in double quotes and double any inner quote,
 * while the unquoted writer joins cells as they are with a chosen delimiter. Every call reports
 * failure with false, and a failed write leaves the earlier file content in place. readData splits
 * lines and commas without interpreting quotes, and it replaces the caller's map only when the
 * file opens.
 */
#include "export/csvfilehandler.h"

#include "support/nearlyfullfolder.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {
using Table = QMap<int, QStringList>;

// Keys 0, 5 and 9 leave gaps, but the writers emit one line per entry in key order, so the
// expected output has three lines and no blank ones.
const Table kSparse{{0, {"a", "b"}}, {5, {"c"}}, {9, {"d", "e", "f"}}};
}

TEST(CsvFileHandlerTest, WritersProduceTheirLines)
{
    // quoted picks writeOutData; the delimiter is read only by the unquoted writer, and an empty
    // one falls back to a comma.
    const struct {
        const char *what;
        Table table;
        bool quoted;
        QString delimiter;
        QByteArray expected;
    } cases[] = {
        {"rows 0, 5 and 9 are three lines", kSparse, true, {}, "\"a\",\"b\"\n\"c\"\n\"d\",\"e\",\"f\"\n"},
        {"unquoted with a comma", kSparse, false, ",", "a,b\nc\nd,e,f\n"},
        {"empty table", {}, true, {}, ""},
        {"row with no cells is an empty line", {{0, {}}, {1, {"x"}}}, true, {}, "\n\"x\"\n"},
        {"unquoted empty row", {{0, {}}, {1, {"x"}}}, false, "\t", "\nx\n"},
        {"TAB delimiter", {{0, {"a", "b"}}}, false, "\t", "a\tb\n"},
        {"empty delimiter is a comma", {{0, {"a", "b"}}}, false, "", "a,b\n"},
        {"inner quotes are doubled", {{0, {"Say \"hi\"", "O\"Neil"}}}, true, {},
         "\"Say \"\"hi\"\"\",\"O\"\"Neil\"\n"},
        {"unquoted cells stay as they are", {{0, {"\"Doe, Jo\"", "\"\""}}}, false, ",", "\"Doe, Jo\",\"\"\n"},
        {"UTF-8 text", {{0, {QStringLiteral("Müller"), QStringLiteral("Zoë")}}}, true, {},
         QStringLiteral("\"Müller\",\"Zoë\"\n").toUtf8()},
    };
    TempWorkingFolder folder;
    for (const auto &c : cases) {
        // Every case writes to the same path, so the empty-table case passes only if the writer
        // truncates whatever the previous case left there.
        const QString path = folder.filePath("out.csv");
        const bool ok = c.quoted ? CsvFileHandler::writeOutData(path, c.table)
                                 : CsvFileHandler::writeOutDataWithoutDoubleQuote(path, c.table, c.delimiter);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(folder.readFile("out.csv"), c.expected) << c.what;
    }
}

TEST(CsvFileHandlerTest, EmptyTableEmptiesAnExistingFile)
{
    TempWorkingFolder folder;
    const QString path = folder.writeFile("out.csv", "old content\n");
    // Even with no rows the writer opens for truncation, so the old line is gone rather than kept.
    EXPECT_TRUE(CsvFileHandler::writeOutData(path, {}));
    EXPECT_TRUE(folder.readFile("out.csv").isEmpty());
}

TEST(CsvFileHandlerTest, WritersRefuseWhatCannotBeWritten)
{
    TempWorkingFolder folder;
    const QString existing = folder.writeFile("keep.csv", "kept\n");
    QDir().mkpath(folder.filePath("aFolder"));
    const Table table{{0, {"x"}}};
    EXPECT_FALSE(CsvFileHandler::writeOutData(QString(), table));
    EXPECT_FALSE(CsvFileHandler::writeOutDataWithoutDoubleQuote(QString(), table, ","));
    EXPECT_FALSE(CsvFileHandler::appendData(QString(), table));
    // A path whose parent folder does not exist fails, and the writer does not create the folder.
    EXPECT_FALSE(CsvFileHandler::writeOutData(folder.filePath("missing/out.csv"), table));
    // A directory path cannot be opened as a file, so this write fails as well.
    EXPECT_FALSE(CsvFileHandler::writeOutData(folder.filePath("aFolder"), table));
    EXPECT_FALSE(QFile::exists(folder.filePath("missing/out.csv")));
    EXPECT_EQ(folder.readFile("keep.csv"), QByteArray("kept\n"));
    Q_UNUSED(existing)
}

TEST(CsvFileHandlerTest, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    NearlyFullFolder full;
    ASSERT_TRUE(full.isValid());
    const QString path = full.filePath("export.csv");
    ASSERT_TRUE(CsvFileHandler::writeOutData(path, {{0, {"old"}}}));
    // The big table is 20000 rows of about 203 bytes each (200 characters, two quotes and a
    // newline), roughly 4 MB against 4096 free bytes, so each of the three writes must run out of
    // space.
    full.leaveFree(4096);
    Table big;
    for (int i = 0; i < 20000; ++i)
        big.insert(i, {QString(200, QLatin1Char('x'))});
    EXPECT_FALSE(CsvFileHandler::writeOutData(path, big));
    EXPECT_FALSE(CsvFileHandler::writeOutDataWithoutDoubleQuote(path, big, ","));
    EXPECT_FALSE(CsvFileHandler::appendData(path, big));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // After three failed writes, including the append, the file still holds only the first
    // content, so no write left part of its data behind.
    EXPECT_EQ(file.readAll(), QByteArray("\"old\"\n"));
}

TEST(CsvFileHandlerTest, AppendCreatesAndExtends)
{
    TempWorkingFolder folder;
    const QString path = folder.filePath("log.csv");
    // appendData creates a missing file and uses the same quoted format as writeOutData.
    EXPECT_TRUE(CsvFileHandler::appendData(path, {{0, {"a"}}}));
    EXPECT_EQ(folder.readFile("log.csv"), QByteArray("\"a\"\n"));
    EXPECT_TRUE(CsvFileHandler::appendData(path, {{0, {"b", "c"}}}));
    EXPECT_EQ(folder.readFile("log.csv"), QByteArray("\"a\"\n\"b\",\"c\"\n"));
}

TEST(CsvFileHandlerTest, ReaderSplitsLinesAndCells)
{
    const struct {
        const char *what;
        QByteArray content;
        Table expected;
    } cases[] = {
        {"line ends and empty fields", "a,,b\r\n\r\nc\rd", {{0, {"a", "b"}}, {1, {"c"}}, {2, {"d"}}}},
        {"line feeds only", "a\nb\n", {{0, {"a"}}, {1, {"b"}}}},
        {"quotes stay in the cells", "\"x\",\"y\"\n", {{0, {"\"x\"", "\"y\""}}}},
        {"a comma inside quotes still splits", "\"Doe, Jo\",1\n", {{0, {"\"Doe", " Jo\"", "1"}}}},
        {"a line of commas has no cells", ",,,\nz\n", {{0, {}}, {1, {"z"}}}},
        {"spaces stay", " a , b \n", {{0, {" a ", " b "}}}},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBFq,\xC3\xBC\n", {{0, {"q", QStringLiteral("ü")}}}},
        {"UTF-16 byte-order mark", QByteArray("\xFF\xFE" "a\0,\0b\0\n\0", 10), {{0, {"a", "b"}}}},
        {"empty file", "", {}},
        {"a NUL does not cut the text", QByteArray("a\0b,c\n", 6), {{0, {QString::fromUtf8("a\0b", 3), "c"}}}},
    };
    TempWorkingFolder folder;
    for (const auto &c : cases) {
        const QString path = folder.writeFile("in.csv", c.content);
        // The stale row 7 is in none of the expected tables, which shows that readData clears the
        // map instead of merging into it.
        Table table{{7, {"stale"}}};
        // CR, LF and CRLF each end a line, and empty fields are dropped. A blank line adds no row,
        // so rows stay numbered 0, 1, 2, yet a line made only of commas still gets a row with no
        // cells.
        EXPECT_TRUE(CsvFileHandler::readData(path, table)) << c.what;
        EXPECT_EQ(table, c.expected) << c.what;
    }
}

TEST(CsvFileHandlerTest, MissingFileKeepsTheTable)
{
    TempWorkingFolder folder;
    Table table{{0, {"kept"}}};
    // Both a missing file and an empty path return false and leave the map exactly as it was.
    EXPECT_FALSE(CsvFileHandler::readData(folder.filePath("none.csv"), table));
    EXPECT_FALSE(CsvFileHandler::readData(QString(), table));
    EXPECT_EQ(table, Table({{0, {"kept"}}}));
}

TEST(CsvFileHandlerTest, UnquotedCommaCellReadsBackAsTwo)
{
    TempWorkingFolder folder;
    const QString path = folder.filePath("x.csv");
    // The unquoted writer does not protect the comma, so the single cell "x,y" reads back as two
    // cells.
    ASSERT_TRUE(CsvFileHandler::writeOutDataWithoutDoubleQuote(path, {{0, {"x,y"}}}, ","));
    Table table;
    ASSERT_TRUE(CsvFileHandler::readData(path, table));
    EXPECT_EQ(table, Table({{0, {"x", "y"}}}));
}

namespace {

struct ReadCase {
    const char *name;
    QByteArray content;
    QMap<int, QStringList> rows;
};

} // namespace

// Repeats the reader checks, using a fresh folder for each case. SCOPED_TRACE names the failing
// case.
TEST(CsvFileHandler, ReadDataSplitsLinesAndFields)
{
    const QList<ReadCase> cases = {
        {"mixed line ends and empty fields", "a,,b\r\n\r\nc\rd",
         {{0, {QStringLiteral("a"), QStringLiteral("b")}}, {1, {QStringLiteral("c")}}, {2, {QStringLiteral("d")}}}},
        {"quotes stay and do not protect commas", "\"x\",\"y\"\n\"p, q\"",
         {{0, {QStringLiteral("\"x\""), QStringLiteral("\"y\"")}},
          {1, {QStringLiteral("\"p"), QStringLiteral(" q\"")}}}},
        {"a line of commas has no cells", ",,,\nz\n", {{0, {}}, {1, {QStringLiteral("z")}}}},
        {"UTF-8 text and a byte-order mark", "\xEF\xBB\xBF" "AKCSV,caf\xC3\xA9\n",
         {{0, {QStringLiteral("AKCSV"), QStringLiteral("caf\u00e9")}}}},
        {"an empty file", "", {}},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkingFolder folder;
        const QString path = folder.writeFile(QStringLiteral("in.csv"), c.content);
        // Seeding key 5 means a merge instead of a replace would leave an extra row and fail the
        // comparison.
        QMap<int, QStringList> rows = {{5, {QStringLiteral("old")}}};
        EXPECT_TRUE(CsvFileHandler::readData(path, rows));
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(CsvFileHandler, AMissingFileKeepsTheRows)
{
    TempWorkingFolder folder;
    QMap<int, QStringList> rows = {{0, {QStringLiteral("kept")}}};
    EXPECT_FALSE(CsvFileHandler::readData(folder.filePath(QStringLiteral("missing.csv")), rows));
    // Only row 0 is compared here, and it must still hold the seeded value after the failed read.
    EXPECT_EQ(rows.value(0), QStringList{QStringLiteral("kept")});
}
