#include "export/csvfilehandler.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

namespace {

struct ReadCase {
    const char *name;
    QByteArray content;
    QMap<int, QStringList> rows;
};

} // namespace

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
    EXPECT_EQ(rows.value(0), QStringList{QStringLiteral("kept")});
}
