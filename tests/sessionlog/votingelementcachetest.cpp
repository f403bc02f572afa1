/*
 * Checks that the voting element cache rebuilds only the per-question elements whose inputs
 * changed, with rebuiltCount() giving how many the last elements() call rebuilt. Two polls give
 * two elements; an unchanged repeat call rebuilds none, editing one answer rebuilds one, and new
 * scoring rebuilds both.
 */
#include "sessionfixture.h"
#include "sessionlog/votingelementcache.h"

#include <gtest/gtest.h>

namespace {

const IVoteConstants::VoteMode MC = IVoteConstants::MultipleChoice;

} // namespace

TEST(VotingElementCache, RebuildsOnlyTheQuestionsWhoseDataChanged)
{
    SessionFixture f;
    f.poll(MC, false, {QStringLiteral("A")}, {{QStringLiteral("11111111"), QStringLiteral("A")}});
    f.poll(MC, false, {}, {{QStringLiteral("22222222"), QStringLiteral("B")}});
    const QStringList voters = f.stack.remoteAnswerCounts().keys();
    ScoringValues scoring;
    scoring.correctPoints = 1;
    VotingElementCache cache;

    const QVector<QByteArray> first = cache.elements(f.process, voters, scoring, 0, &f.loans);
    EXPECT_EQ(cache.rebuiltCount(), 2);
    EXPECT_EQ(cache.elements(f.process, voters, scoring, 0, &f.loans), first);
    EXPECT_EQ(cache.rebuiltCount(), 0);

    // The second poll's answers sit under key 2 while its element is at index 1, so only that
    // element should be rebuilt and the first must come back equal.
    f.process.answers()[2][QStringLiteral("22222222")].lastAnswer = QStringLiteral("C");
    const QVector<QByteArray> changed = cache.elements(f.process, voters, scoring, 0, &f.loans);
    EXPECT_EQ(cache.rebuiltCount(), 1);
    EXPECT_EQ(changed.at(0), first.at(0));
    EXPECT_TRUE(changed.at(1).contains("ans=\"C\""));

    // Scoring feeds every element, so changing the points rebuilds both of them.
    scoring.correctPoints = 2;
    cache.elements(f.process, voters, scoring, 0, &f.loans);
    EXPECT_EQ(cache.rebuiltCount(), 2);
}
