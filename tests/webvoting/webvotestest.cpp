/*
 * Feeds answer and voter pairs to WebVotes::insertVote and checks what reaches a VoteSession made
 * by LiveVoteSession. The cases cover dropping a voter's repeated answer, the fields each vote
 * carries, the packet counter wrapping, rejected answers, and logging. received() reads the
 * session's snapshot back in arrival order so one string comparison checks a whole sequence.
 */
#include "livevotesession.h"

#include "support/logcapture.h"
#include "votemodel/ivoteelement.h"
#include "webvoting/webvotes.h"

#include <gtest/gtest.h>

namespace {

// One insertVote call; the fields follow that call's argument order, answer first and voter
// second.
struct Offer
{
    const char *answer;
    const char *voter;
};

// The votes the session received, as "voter=answer#packet", in order.
QStringList received(VoteSession &session)
{
    QStringList votes;
    for (const IVoteElement *vote : session.allVotesSnapshot()) {
        // The two-string arg fills %1 and %2 together and the chained arg puts the packet number
        // in %3, giving for example "dev1=A#0".
        votes << QStringLiteral("%1=%2#%3")
                     .arg(QString::fromStdString(vote->getClickerID()), QString::fromStdString(vote->getVoteAnswer()))
                     .arg(vote->getPacketNumber());
    }
    return votes;
}

} // namespace

TEST(WebVotes, PassesOnAnAnswerOnlyWhenItDiffersFromTheVotersLast)
{
    // The packet numbers show that a dropped offer uses no number: A, A, B gives #0 then #1. The
    // comparison is case-sensitive, and an empty answer counts as an answer, so only its repeat is
    // dropped.
    const struct {
        const char *name;
        QList<Offer> offers;
        QStringList expected;
    } cases[] = {
        {"first answer of a new voter", {{"A", "dev1"}}, {"dev1=A#0"}},
        {"same answer again is dropped", {{"A", "dev1"}, {"A", "dev1"}, {"B", "dev1"}}, {"dev1=A#0", "dev1=B#1"}},
        {"letter case differs", {{"A", "dev1"}, {"a", "dev1"}}, {"dev1=A#0", "dev1=a#1"}},
        {"A, B, A", {{"A", "dev1"}, {"B", "dev1"}, {"A", "dev1"}}, {"dev1=A#0", "dev1=B#1", "dev1=A#2"}},
        {"two voters, one answer", {{"C", "dev1"}, {"C", "dev2"}}, {"dev1=C#0", "dev2=C#1"}},
        {"empty answer once", {{"", "dev1"}, {"", "dev1"}}, {"dev1=#0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh session and WebVotes, so packet numbers restart at 0 and no
        // voter's last answer carries over.
        LiveVoteSession session;
        WebVotes votes(session.get());
        for (const Offer &offer : c.offers)
            votes.insertVote(QString::fromUtf8(offer.answer), QString::fromUtf8(offer.voter));
        EXPECT_EQ(received(*session).join(' ').toStdString(), c.expected.join(' ').toStdString());
    }
}

TEST(WebVotes, VotesCarryTheSessionsModeAndDeviceFields)
{
    LiveVoteSession session(IVoteConstants::ShortAnswer);
    session->setVoteStatus(IVoteSessionMutators::Running);
    WebVotes votes(session.get());
    // The answer holds UTF-8 bytes, and the check below shows they reach getVoteAnswer unchanged.
    votes.insertVote(QString::fromUtf8("caf\xc3\xa9"), QStringLiteral("phone-\xc3\xa9"));
    const QList<IVoteElement *> all = session->allVotesSnapshot();
    ASSERT_EQ(all.size(), 1);
    const IVoteElement *vote = all.first();
    EXPECT_EQ(vote->getVoteMode(), IVoteConstants::ShortAnswer);
    EXPECT_EQ(vote->getVoteAnswer(), "caf\xc3\xa9");
    EXPECT_EQ(vote->getClickerID(), QStringLiteral("phone-\xc3\xa9").toStdString());
    EXPECT_FALSE(vote->getRemoteVk());
    EXPECT_FALSE(vote->getRemoteVkNotAlpha());
    EXPECT_EQ(vote->getQuizId(), -1);
    EXPECT_EQ(vote->getQuizQuestionNum(), 0);
    // The timestamp is local time taken when the vote is inserted, so it must be less than 5
    // seconds old.
    const auto age = boost::posix_time::microsec_clock::local_time() - vote->getDateTime();
    EXPECT_LT(age.total_seconds(), 5);
}

TEST(WebVotes, ThePacketCounterWrapsAt256)
{
    LiveVoteSession session;
    WebVotes votes(session.get());
    // There are 257 distinct voters, so nothing is dropped as a repeat and every offer takes a
    // packet number.
    for (int i = 0; i < 257; ++i)
        votes.insertVote(QStringLiteral("A"), QStringLiteral("dev%1").arg(i));
    const QList<IVoteElement *> all = session->allVotesSnapshot();
    ASSERT_EQ(all.size(), 257);
    EXPECT_EQ(all.at(0)->getPacketNumber(), 0);
    EXPECT_EQ(all.at(255)->getPacketNumber(), 255);
    // The 257th vote is numbered 0, so the counter runs 0 to 255 and then starts again.
    EXPECT_EQ(all.at(256)->getPacketNumber(), 0);
}

TEST(WebVotes, ARejectedAnswerStillCountsAsTheVotersLast)
{
    LiveVoteSession session;   // multiple choice: "F" is not an answer it accepts
    session->setVoteStatus(IVoteSessionMutators::Running);
    WebVotes votes(session.get());
    votes.insertVote(QStringLiteral("F"), QStringLiteral("dev1"));
    // This second "F" is dropped even though the first was not accepted. The snapshot holds one
    // vote and the accepted list holds none.
    votes.insertVote(QStringLiteral("F"), QStringLiteral("dev1"));
    EXPECT_EQ(session->allVotesSnapshot().size(), 1);
    EXPECT_TRUE(session->acceptedVotesSnapshot().isEmpty());
}

TEST(WebVotes, EveryOfferIsLogged)
{
    LogCapture log;
    LiveVoteSession session;
    WebVotes votes(session.get());
    votes.insertVote(QStringLiteral("B"), QStringLiteral("dev9"));
    votes.insertVote(QStringLiteral("B"), QStringLiteral("dev9"));
    int lines = 0;
    // Both offers are logged, including the duplicate that is not passed on, in exactly this
    // quoted format.
    for (const QString &message : log.messages())
        lines += message == QLatin1String("Arrived vote: \"B\" for student: \"dev9\"") ? 1 : 0;
    EXPECT_EQ(lines, 2);
}
