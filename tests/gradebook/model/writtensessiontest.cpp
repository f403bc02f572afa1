// Sessions written by the real session writer, read back by the gradebook.
#include "gradebook/model/clssession.h"
#include "gradebook/model/sessionfilecontent.h"
#include "gradebook/model/sessionvoteidscanner.h"
#include "sessionlog/votesessionstackexporter.h"
#include "settings/tallyosettings.h"
#include "support/tempworkingfolder.h"
#include "votemodel/ivotesession.h"
#include "votemodel/voteelement.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSet>

#include <boost/date_time/posix_time/posix_time.hpp>

namespace {

using Votes = QList<QPair<QString, QString>>;

struct WrittenCourse
{
    WrittenCourse()
    {
        coursePath = folder.filePath(QStringLiteral("Classes/Physics"));
        QDir().mkpath(coursePath + QStringLiteral("/SessionData"));
        settings.setCurrentCoursePath(coursePath);
        settings.setSessionName(QStringLiteral("L1309231102"));
        settings.setPerformanceScore(2.0f);
        settings.setPerformanceParticipation(1.0f);
        settings.setParticipationScore(1.5f);
        settings.setParticipationRequirement(0);
        settings.setSessionPoints(false);
    }

    void poll(IVoteConstants::VoteMode mode, bool anonymous, const QStringList &correct, const Votes &votes,
              unsigned int precision = 0)
    {
        const VoteSessionID id = stack.newVoteSession(mode, anonymous);
        IVoteSession *session = stack.pointToSession(id);
        if (precision)
            session->setPrecision(precision);
        session->setVoteStatus(IVoteSession::Running);
        unsigned char packet = 1;
        for (const auto &vote : votes) {
            session->addVote(new VoteElement(boost::posix_time::microsec_clock::local_time(), vote.first.toStdString(),
                                             vote.second.toStdString(), mode, packet++, false, false, -1, 0));
        }
        session->setVoteStatus(IVoteSession::Stopping);
        session->setVoteStatus(IVoteSession::Finished);
        for (const QString &answer : correct)
            session->setCorrectAnswer(answer);
        process.storeData(QString());
    }

    QString file() const { return coursePath + QStringLiteral("/SessionData/L1309231102.xml"); }

    TempWorkingFolder folder;
    QString coursePath;
    TallyoSettings settings;
    VoteSessionStack stack{nullptr, &settings, nullptr, nullptr};
    VoteSessionStackProcess process{&stack};
    VoteSessionStackExporter writer{&stack, &process, &settings, nullptr};
};

QMap<QString, double> storedTotals(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QDomDocument doc;
    doc.setContent(file.readAll());
    QMap<QString, double> totals;
    const QDomNodeList votes = doc.elementsByTagName(QStringLiteral("v"));
    for (int i = 0; i < votes.size(); ++i) {
        const QDomElement v = votes.at(i).toElement();
        totals.insert(v.attribute("id"), v.attribute("tscr").toDouble());
    }
    return totals;
}

TEST(WrittenSessionTest, GradebookTotalsEqualTheWritersTotals)
{
    WrittenCourse course;
    course.poll(IVoteConstants::MultipleChoice, false, {"B"},
                {{"1A2B3C4D", "A"}, {"5E6F7A8B", "B"}, {"0A0B0C0D", "B"}, {"11223300", "C"}});
    course.poll(IVoteConstants::Numeric, false, {"3.1"}, {{"1A2B3C4D", "3.14"}, {"5E6F7A8B", "3.19"}, {"0A0B0C0D", "2.5"}},
                2);
    course.poll(IVoteConstants::ShortAnswer, false, {"PARIS"}, {{"1A2B3C4D", "Paris"}, {"0A0B0C0D", "Rome"}});
    course.poll(IVoteConstants::MultipleChoice, false, {}, {{"5E6F7A8B", "D"}});
    ASSERT_TRUE(QFile::exists(course.file()));

    clsSession session(1, course.file(), course.coursePath, QStringLiteral("L1309231102.xml"));
    EXPECT_TRUE(session.isFileReadWhole());
    const QMap<QString, double> stored = storedTotals(course.file());
    ASSERT_EQ(stored.size(), 4);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        EXPECT_DOUBLE_EQ(session.studentScores.value(it.key()).value(clsSession::student_Score), it.value())
            << it.key().toStdString();
    }
    EXPECT_DOUBLE_EQ(session.studentScores.value("#1A2B3C4D").value(clsSession::student_Score), 1 + 3 + 1 + 1.5);
    EXPECT_EQ(session.getCorrectAnswer(1), QStringList({"B"}));
    EXPECT_EQ(session.studentVotes.value("#5E6F7A8B").value(2).numericVote, QStringLiteral("3.1"));
    EXPECT_EQ(session.getPollCount(), 4);
}

// The duplicate-clicker check reads the files the writer leaves without the
// XML reader, whatever the students typed.
TEST(WrittenSessionTest, VoteIdsAreReadWithoutTheXmlReader)
{
    WrittenCourse course;
    course.poll(IVoteConstants::ShortAnswer, false, {"PARIS"},
                {{"1A2B3C4D", "Tom & Jerry <3 \"quoted\" 'single' ]]> --"},
                 {"5E6F7A8B", "S\xC3\xA3o Jos\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC"},
                 {"0A0B0C0D", "tab\tand\nline"}});
    course.poll(IVoteConstants::MultipleChoice, false, {"B"}, {{"1A2B3C4D", "A"}, {"11223300", "B"}});
    QFile file(course.file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QStringList ids;
    ASSERT_TRUE(SessionVoteIdScanner::scan(bytes, ids));
    SessionFileContent full;
    full.parse(bytes);
    EXPECT_TRUE(full.complete);
    EXPECT_EQ(ids, full.voteIds());
    EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()),
              QSet<QString>({"#1A2B3C4D", "#5E6F7A8B", "#0A0B0C0D", "#11223300"}));
}

} // namespace
