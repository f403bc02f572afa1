// A session file that cannot be written: the class session goes on with its
// votes in memory, the instructor hears of it once per run of failures, and
// every later write tries again.
#include "sessionfixture.h"
#include "sessionlog/csvprocessingthread.h"
#include "sessionlog/votesessionstackexporter.h"
#include "support/dialoganswerer.h"
#include "support/nearlyfullfolder.h"
#include "support/readonlyfolder.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

const IVoteConstants::VoteMode MC = IVoteConstants::MultipleChoice;

// A course whose folder lies under `base`, its session named L1309231102.
struct CourseAt
{
    explicit CourseAt(const QString &base)
        : coursePath(base + QStringLiteral("/Classes/Biology 101"))
    {
        QDir().mkpath(sessionFolder());
        fixture.settings.setCurrentCoursePath(coursePath);
        fixture.settings.setSessionName(QStringLiteral("L1309231102"));
    }

    QString sessionFolder() const { return coursePath + QStringLiteral("/SessionData"); }
    QString sessionFile(const QString &suffix = QStringLiteral(".xml")) const
    {
        return sessionFolder() + QStringLiteral("/L1309231102") + suffix;
    }

    void poll(int voters, const QString &answer = QStringLiteral("A"))
    {
        std::vector<FixtureVote> votes;
        for (int i = 0; i < voters; ++i)
            votes.push_back({QStringLiteral("%1").arg(0x10000000 + i, 8, 16, QLatin1Char('0')).toUpper(), answer});
        fixture.poll(MC, false, {}, votes);
    }

    QString coursePath;
    SessionFixture fixture;
    VoteSessionStackExporter writer{&fixture.stack, &fixture.process, &fixture.settings, &fixture.loans};
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

int questionsIn(const QString &path)
{
    QDomDocument doc;
    if (!doc.setContent(contentOf(path)))
        return -1;
    int count = 0;
    for (QDomElement p = doc.documentElement().firstChildElement(QStringLiteral("p")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("p")))
        ++count;
    return count;
}

} // namespace

TEST(SessionWriteFailure, TheSessionGoesOnAndTheInstructorHearsOncePerRunOfFailures)
{
    TempWorkingFolder folder;
    CourseAt course(folder.path());
    DialogAnswerer answerer;
    for (int i = 0; i < 4; ++i)
        answerer.answer(QDialogButtonBox::Ok);

    course.poll(3);
    ASSERT_EQ(questionsIn(course.sessionFile()), 1);
    const QByteArray first = contentOf(course.sessionFile());
    {
        ReadOnlyFolder readOnly(course.sessionFolder());
        ASSERT_TRUE(readOnly.isReadOnly());
        course.poll(4);
        EXPECT_TRUE(course.writer.isWriteFailing());
        EXPECT_EQ(answerer.answeredCount(), 1);
        course.poll(5);
        course.poll(6);
        EXPECT_EQ(answerer.answeredCount(), 1) << "one box for the whole run of failures";
        EXPECT_EQ(contentOf(course.sessionFile()), first);
    }
    ASSERT_EQ(answerer.seenTexts().size(), 1);
    EXPECT_TRUE(answerer.seenTexts().first().startsWith(QStringLiteral("Error writing to disk")));
    EXPECT_TRUE(answerer.seenTexts().first().contains(QStringLiteral("L1309231102.xml")));
    EXPECT_FALSE(answerer.seenTexts().first().contains(QStringLiteral("must now close")));

    // Writable again: the next question brings every stored question to the file.
    course.poll(7);
    EXPECT_FALSE(course.writer.isWriteFailing());
    EXPECT_EQ(questionsIn(course.sessionFile()), 5);
    EXPECT_EQ(contentOf(course.sessionFile(QStringLiteral(".xraw"))), contentOf(course.sessionFile()));

    // A new run of failures is told again.
    {
        ReadOnlyFolder readOnly(course.sessionFolder());
        course.poll(2);
    }
    EXPECT_EQ(answerer.answeredCount(), 2);
}

TEST(SessionWriteFailure, TheLastWriteOffersRetryUntilWrittenOrDiscarded)
{
    TempWorkingFolder folder;
    CourseAt course(folder.path());
    course.poll(3);
    DialogAnswerer answerer;
    {
        ReadOnlyFolder readOnly(course.sessionFolder());
        answerer.answer(QDialogButtonBox::Ok);
        course.poll(4);
        ASSERT_EQ(answerer.answeredCount(), 1);

        answerer.answer(QDialogButtonBox::Retry);
        answerer.answer(QDialogButtonBox::Discard);
        EXPECT_FALSE(course.writer.exportAtSessionEnd());
        EXPECT_EQ(answerer.answeredCount(), 3);
        EXPECT_TRUE(answerer.seenTexts().at(1).contains(QStringLiteral("Retry")));
    }
    EXPECT_EQ(questionsIn(course.sessionFile()), 1);
    EXPECT_TRUE(course.writer.exportAtSessionEnd());
    EXPECT_EQ(answerer.answeredCount(), 3);
    EXPECT_EQ(questionsIn(course.sessionFile()), 2);
}

// Session files below and above the 16 KiB a save file would hold back.
TEST(SessionWriteFailure, AFullDiskKeepsTheOldFilesByteForByte)
{
    const struct { int voters; int free; } cases[] = {{20, 0}, {40, 4096}, {300, 8192}, {600, 32768}};
    for (const auto &c : cases) {
        TempWorkingFolder working;
        NearlyFullFolder disk;
        ASSERT_TRUE(disk.isValid());
        CourseAt course(disk.path());
        course.poll(c.voters);
        const QByteArray before = contentOf(course.sessionFile());
        const QByteArray copyBefore = contentOf(course.sessionFile(QStringLiteral(".xraw")));
        ASSERT_EQ(questionsIn(course.sessionFile()), 1);

        DialogAnswerer answerer;
        answerer.answer(QDialogButtonBox::Ok);
        disk.leaveFree(c.free);
        course.poll(c.voters);
        disk.release();

        const int size = contentOf(course.sessionFile()).size();
        EXPECT_TRUE(course.writer.isWriteFailing()) << c.voters << " voters, a file of " << size << " bytes";
        EXPECT_EQ(answerer.answeredCount(), 1);
        EXPECT_EQ(contentOf(course.sessionFile()), before) << c.voters << " voters";
        EXPECT_EQ(contentOf(course.sessionFile(QStringLiteral(".xraw"))), copyBefore) << c.voters << " voters";

        EXPECT_TRUE(course.writer.exportAtSessionEnd());
        EXPECT_EQ(questionsIn(course.sessionFile()), 2);
    }
}

// The legacy converter counts a file as converted only when its output was
// written: the source is never put aside for a file that is not there.
TEST(SessionWriteFailure, TheConverterKeepsTheLegacyFileWhenItCannotWrite)
{
    for (int voters : {5, 400}) {
        NearlyFullFolder disk;
        ASSERT_TRUE(disk.isValid());
        QByteArray legacy =
            "\"Scoring\",\"Performance = 5\",\"Participation = 1\",\"Min Reply = 1\",\"Min Correct = 0\",\"L\"\r\n"
            "\"Question\",\" \",\" \",\"Question 1|MC\",\"Score\",\"Final Answer Time\",\"Number of Attempts\","
            "\"First Response\",\"Time\"\r\n"
            "\"Start Time\",\" \",\" \",\"11:02:10\",\" \",\" \",\" \",\" \",\" \"\r\n"
            "\"Stop Time\",\" \",\" \",\"11:03:10\",\" \",\" \",\" \",\" \",\" \"\r\n"
            "\"Response A\",\" \",\" \",\"1\",\"0.00\",\" \",\" \",\" \",\" \"\r\n";
        for (int i = 0; i < voters; ++i)
            legacy += QStringLiteral("\"#%1\",\"\", 1,\"A\",\"1.00\",\"3.00\",\"1\",\"A\",\"3.00\"\r\n")
                          .arg(0x10000000 + i, 8, 16, QLatin1Char('0'))
                          .toUpper()
                          .toUtf8();
        const QString csv = disk.writeFile(QStringLiteral("SessionData/L1309231102.csv"), legacy);
        disk.leaveFree(0);
        CsvProcessingThread converter;
        const CsvProcessingThread::Outcome outcome = converter.convertFile(csv);
        disk.release();
        EXPECT_EQ(outcome, CsvProcessingThread::Outcome::Failed) << voters;
        EXPECT_EQ(disk.readFile(QStringLiteral("SessionData/L1309231102.csv")), legacy) << voters;
        EXPECT_FALSE(QFileInfo::exists(disk.filePath(QStringLiteral("SessionData/L1309231102.bak")))) << voters;
        EXPECT_FALSE(QFileInfo::exists(disk.filePath(QStringLiteral("SessionData/L1309231102.xml")))) << voters;
    }
}
