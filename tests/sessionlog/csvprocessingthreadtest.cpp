/*
 * Checks how CsvProcessingThread turns a legacy CSV session export into XML. convertFile reads the
 * CSV, writes .xml and .raw copies beside it under the same base name, renames the input to .bak
 * on success and reports an Outcome. processFile writes the output and reports only success or
 * failure. withSuffix builds the output paths, and legacyFiles lists what still waits in a folder.
 * A converted file loses its .csv name, so listing, converting and listing again shows only the
 * inputs that were not converted.
 */
#include "sessionlog/csvprocessingthread.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

// Legacy export with a scoring header, a question row, start, stop and correct-answer rows, two
// response rows and two voter rows. The start row has spaces outside its quotes. The first voter
// has an empty name and a lower-case ID. The lower-case "start time" row must not replace the real
// start time, as the strt check below shows.
const QByteArray kLegacy =
    "\"Scoring\",\"Performance = 5\",\"Participation = 1\",\"Min Reply = 1\",\"Min Correct = 0\",\"Lecture 1\"\r\n"
    "\"Question\",\" \",\" \",\"Question 1|MC\",\"Score\",\"Final Answer Time\",\"Number of Attempts\",\"First Response\",\"Time\"\r\n"
    "  \"Start Time\",\" \",\" \",\"11:02:10\",\" \",\" \",\" \",\" \",\" \"  \r\n"
    "\"Stop Time\",\" \",\" \",\"11:03:10\",\" \",\" \",\" \",\" \",\" \"\r\n"
    "\"Correct Answer\",\" \",\" \",\"B\",\" \",\" \",\" \",\" \",\" \"\r\n"
    "\"Response A\",\" \",\" \",\"1\",\"0.00\",\" \",\" \",\" \",\" \"\r\n"
    "\"Response B\",\" \",\" \",\"1\",\"1.00\",\" \",\" \",\" \",\" \"\r\n"
    "\"#1a2b3c4d\",\"\", 1,\"B\",\"1.00\",\"3.00\",\"1\",\"B\",\"3.00\"\r\n"
    "\"#0012ABCD\",\"Ann\", 0,\"A\",\"0.00\",\"2.00\",\"1\",\"A\",\"2.00\"\r\n"
    "start time,ignored in lower case\r\n"
    "\r\n";

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Failures are recorded with EXPECT rather than ASSERT, so the test goes on with a null element
// whose attribute() calls give empty strings.
QDomElement rootOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(&file));
    return doc.documentElement();
}

} // namespace

TEST(CsvProcessingThread, ConvertsBesideTheLegacyFileAndRenamesIt)
{
    TempWorkingFolder folder;
    // The folder named "A.csv course" makes sure only the file's own suffix is replaced.
    const QString csv = folder.writeFile(QStringLiteral("Classes/A.csv course/SessionData/L1309231102.csv"), kLegacy);
    // Dropping the four characters of ".csv" gives the base shared by the .bak, .xml and .raw
    // paths.
    const QString base = csv.chopped(4);

    CsvProcessingThread converter;
    EXPECT_EQ(converter.convertFile(csv), CsvProcessingThread::Outcome::Converted);
    EXPECT_FALSE(QFile::exists(csv));
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".bak")));
    // The .xml and .raw outputs are expected to be equal byte for byte.
    EXPECT_EQ(contentOf(base + QStringLiteral(".xml")), contentOf(base + QStringLiteral(".raw")));

    const QDomElement root = rootOf(base + QStringLiteral(".xml"));
    // The expected cdts matches the six characters after "L" in the file name. perf and minrep
    // come from "Performance = 5" and "Min Reply = 1", and ssnn from the last header cell.
    EXPECT_EQ(root.attribute("cdts"), "130923");
    EXPECT_EQ(root.attribute("perf"), "5");
    EXPECT_EQ(root.attribute("minrep"), "1");
    EXPECT_EQ(root.attribute("ssnn"), "Lecture 1");
    EXPECT_EQ(root.attribute("spp"), "false");
    EXPECT_EQ(root.attribute("suuid"), "");
    const QDomElement poll = root.firstChildElement("p");
    EXPECT_EQ(poll.attribute("strt"), "11:02:10");
    EXPECT_EQ(poll.attribute("cans"), "B");
    // anspt is present but empty, while anypt and quuid are not written at all for a legacy file.
    EXPECT_EQ(poll.attribute("anspt"), "");
    EXPECT_FALSE(poll.hasAttribute("anypt"));
    EXPECT_FALSE(poll.hasAttribute("quuid"));
    // Each response row's count cell and points cell are joined with "||" and an empty middle
    // part.
    EXPECT_EQ(poll.attribute("resp_a"), "1||0.00");
    EXPECT_EQ(poll.attribute("resp_b"), "1||1.00");
    const QDomElement first = poll.firstChildElement("v");
    // The lower-case ID from the CSV comes back upper-cased, and fanst takes the "Final Answer
    // Time" cell.
    EXPECT_EQ(first.attribute("id"), "#1A2B3C4D");
    EXPECT_EQ(first.attribute("fanst"), "3.00");
    // The second voter's name cell becomes the lto of its v.
    EXPECT_EQ(first.nextSiblingElement("v").attribute("lto"), "Ann");
}

TEST(CsvProcessingThread, OutputPathsChangeOnlyTheSuffix)
{
    struct Case { const char *path; const char *xml; };
    // Only a trailing .csv in any letter case is replaced. A folder named x.csv stays as it is,
    // surrounding spaces are trimmed, and a path without a suffix gets .xml appended.
    const Case cases[] = {
        {"/c/x.csv/SessionData/L1309231102.csv", "/c/x.csv/SessionData/L1309231102.xml"},
        {"/c/SessionData/L1309231102.CSV", "/c/SessionData/L1309231102.xml"},
        {" /c/L1.Csv ", "/c/L1.xml"},
        {"/c/L1", "/c/L1.xml"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CsvProcessingThread::withSuffix(QString::fromUtf8(c.path), QStringLiteral(".xml")),
                  QString::fromUtf8(c.xml));
}

TEST(CsvProcessingThread, UpperCaseSuffixIsConvertedWithoutOverwritingTheInput)
{
    TempWorkingFolder folder;
    const QString csv = folder.writeFile(QStringLiteral("L1309231102.CSV"), kLegacy);
    CsvProcessingThread converter;
    EXPECT_EQ(converter.convertFile(csv), CsvProcessingThread::Outcome::Converted);
    // The upper-case .CSV input reaches .bak unchanged, so writing the .xml did not overwrite it.
    EXPECT_EQ(folder.readFile(QStringLiteral("L1309231102.bak")), kLegacy);
    EXPECT_EQ(rootOf(folder.filePath(QStringLiteral("L1309231102.xml"))).attribute("cdts"), "130923");
}

TEST(CsvProcessingThread, FilesWithoutQuestionsAreLeftInPlace)
{
    TempWorkingFolder folder;
    // Neither input has a Question row: one is empty, the other has only a scoring row and a
    // response row.
    for (const QByteArray &content : {QByteArray(), QByteArray("Scoring,Performance = 1\n\"Response A\",,,1,1\n")}) {
        const QString csv = folder.writeFile(QStringLiteral("L1309231102.csv"), content);
        CsvProcessingThread converter;
        // processFile still reports success, while convertFile reports NoQuestion, leaves the CSV
        // in place and creates neither .xml nor .bak.
        EXPECT_TRUE(converter.processFile(csv));
        EXPECT_EQ(converter.convertFile(csv), CsvProcessingThread::Outcome::NoQuestion);
        EXPECT_TRUE(QFile::exists(csv));
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("L1309231102.xml"))));
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("L1309231102.bak"))));
    }
}

TEST(CsvProcessingThread, LaterRowsReplaceEarlierOnes)
{
    TempWorkingFolder folder;
    const QString csv = folder.writeFile(
        QStringLiteral("L1309231102.csv"),
        "Scoring,Performance = 5,Participation = 2\n"
        "Question, , ,Old|NU, , , , , \n"
        "Question, , ,New|\"AN\", , , , , \n"
        "Scoring,Performance = 7\n"
        "Correct Answer, , ,\"Pa\"\"ris\", , , , , \n");
    CsvProcessingThread converter;
    ASSERT_TRUE(converter.processFile(csv));
    const QDomElement root = rootOf(folder.filePath(QStringLiteral("L1309231102.xml")));
    // The second Scoring row changes perf to 7, while part keeps the 2 from the first row because
    // the second row does not repeat it.
    EXPECT_EQ(root.attribute("perf"), "7");
    EXPECT_EQ(root.attribute("part"), "2");
    const QDomElement poll = root.firstChildElement("p");
    // Of the two Question rows only the later one survives, as the single p.
    EXPECT_EQ(poll.attribute("qn"), "New");
    EXPECT_EQ(poll.attribute("qType"), "AN");
    // Quotes around "AN" are removed. The expected "Paris" shows that every quote character in
    // "Pa""ris" is dropped, rather than a doubled quote being kept as one.
    EXPECT_EQ(poll.attribute("cans"), "Paris");
    EXPECT_TRUE(poll.nextSiblingElement("p").isNull());
    // processFile alone also writes the .raw copy.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("L1309231102.raw"))));
}

TEST(CsvProcessingThread, FailuresLeaveTheLegacyFile)
{
    TempWorkingFolder folder;
    CsvProcessingThread converter;
    // A missing input gives Failed rather than NoQuestion.
    EXPECT_EQ(converter.convertFile(folder.filePath(QStringLiteral("L0000000000.csv"))),
              CsvProcessingThread::Outcome::Failed);

    // An output path taken by a folder cannot be replaced, not even by root.
    const QString csv = folder.writeFile(QStringLiteral("L1309231102.csv"), kLegacy);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("L1309231102.xml")));
    EXPECT_FALSE(converter.processFile(csv));
    EXPECT_EQ(converter.convertFile(csv), CsvProcessingThread::Outcome::Failed);
    // After a failure the CSV keeps its name, so it is listed again later.
    EXPECT_TRUE(QFile::exists(csv));
}

TEST(CsvProcessingThread, FileByFileConversionNeverRedoesConvertedFiles)
{
    TempWorkingFolder folder;
    const QString sessions = folder.filePath(QStringLiteral("SessionData/"));
    folder.writeFile(QStringLiteral("SessionData/L1309231102.csv"), kLegacy);
    folder.writeFile(QStringLiteral("SessionData/L1309241102.CSV"), kLegacy);
    folder.writeFile(QStringLiteral("SessionData/notes.csv"), kLegacy);
    // Neither notes.csv nor the folder named L1309251102.csv is expected in the listing.
    QDir(sessions).mkdir(QStringLiteral("L1309251102.csv"));
    {
        QFile older(sessions + QStringLiteral("L1309231102.csv"));
        ASSERT_TRUE(older.open(QIODevice::ReadWrite));
        // Moving the lower-named file's modification time back a day fixes the order, since the
        // listing puts the newest file first.
        older.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(CsvProcessingThread::legacyFiles(sessions),
              QStringList({QStringLiteral("L1309241102.CSV"), QStringLiteral("L1309231102.csv")}));

    // The second file fails; the first stays converted and is not offered again.
    ASSERT_TRUE(QDir(sessions).mkdir(QStringLiteral("L1309231102.xml")));
    CsvProcessingThread converter;
    QList<CsvProcessingThread::Outcome> outcomes;
    for (const QString &name : CsvProcessingThread::legacyFiles(sessions))
        outcomes.append(converter.convertFile(sessions + name));
    EXPECT_EQ(outcomes, (QList<CsvProcessingThread::Outcome>{CsvProcessingThread::Outcome::Converted,
                                                             CsvProcessingThread::Outcome::Failed}));
    // Only the failed file is left, because the converted one now ends in .bak.
    EXPECT_EQ(CsvProcessingThread::legacyFiles(sessions), QStringList(QStringLiteral("L1309231102.csv")));
    EXPECT_EQ(CsvProcessingThread::successText(), QStringLiteral("Your data has been converted successfully."));
}
