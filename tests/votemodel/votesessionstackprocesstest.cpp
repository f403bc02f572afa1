/*
 * Tests VoteSessionStackProcess, which turns the questions of a VoteSessionStack into stored
 * per-question records (answers per remote, raw and counted tallies, question settings) and hands
 * each one to a registered exporter. The fixture wires a stack to recording events and default
 * settings, registers a counting exporter, and starts each poll in Running state before adding
 * votes. Tests cover storing after a stop, precision changes that rewrite stored records,
 * correct-answer marks, self-paced quizzes, rebuilding the stack from records on resume, and late
 * votes that leave a stored record unchanged.
 */
#include "votemodelfakes.h"

#include "settings/tallyosettings.h"
#include "votemodel/totalanswers.h"
#include "votemodel/votesession.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>

using boost::posix_time::milliseconds;
using boost::posix_time::microseconds;

namespace {
class VoteSessionStackProcessTest : public ::testing::Test
{
protected:
    // The exporter is registered before any storeData call; a process with no exporter ends the
    // program when it stores (see the test with a lone stack).
    VoteSessionStackProcessTest() { process.insertCallback(&exporter); }

    IVoteSession *startPoll(IVoteConstants::VoteMode mode, bool anonymous = false)
    {
        stack.newVoteSession(mode, anonymous);
        IVoteSession *poll = stack.currentVoteSession();
        // Tests add votes right after starting, so the poll is set Running first.
        poll->setVoteStatus(IVoteSessionMutators::Running);
        return poll;
    }
    void vote(IVoteSession *poll, const std::string &clicker, const std::string &answer,
              boost::posix_time::time_duration after = microseconds(0))
    {
        // Votes are stamped relative to the poll's start time, so stored times are exact offsets:
        // 500 ms is stored as 0.5 s.
        poll->addVote(makeVote(clicker, answer, poll->getVoteMode(), false, false, -1, 0, poll->getStartTime() + after));
    }

    TallyoSettings settings;
    RecordingVoteEvents events;
    // The two null arguments leave the stack's other collaborators unset.
    VoteSessionStack stack{&events, &settings, nullptr, nullptr};
    VoteSessionStackProcess process{&stack};
    CountingExporter exporter;
};
}

TEST_F(VoteSessionStackProcessTest, StoresTheAnswerOfARemoteThatVotedTwice)
{
    IVoteSession *poll = startPoll(IVoteConstants::MultipleChoice);
    vote(poll, "1A2B3C0D", "A", milliseconds(500));
    // The same remote votes again 1.2345 s after start, in lower case; its record keeps 1.234 s as
    // the last time.
    vote(poll, "1A2B3C0D", "c", microseconds(1234500));
    vote(poll, "2B3C4D72", "B", milliseconds(2000));
    poll->setCorrectAnswer("C");
    poll->setVoteStatus(IVoteSessionMutators::Stopping);
    process.storeData(QString());

    EXPECT_EQ(exporter.writes, 1);
    EXPECT_EQ(exporter.lastExtension, IVoteSessionStackExporter::xml);
    EXPECT_EQ(process.questionCounter(), 1);
    // Records are keyed first by question number, starting at 1, then by clicker id.
    const Answer answer = process.answers().value(1).value("1A2B3C0D");
    EXPECT_EQ(answer.clickerId, "1A2B3C0D");
    EXPECT_EQ(answer.attempts, 2);
    EXPECT_EQ(answer.firstAnswer, "A");
    EXPECT_FLOAT_EQ(answer.firstTime, 0.5f);
    EXPECT_EQ(answer.lastAnswer, "c");
    EXPECT_FLOAT_EQ(answer.lastTime, 1.234f);
    // usedAnswer holds the counted form "C", while lastAnswer keeps the raw "c".
    EXPECT_EQ(answer.usedAnswer, "C");
    // The raw "c" differs from the counted "C", so both are in the summary.
    EXPECT_EQ(process.answerSummary().value(1), (AnswerTally{{"B", 1}, {"C", 1}, {"c", 1}}));
    // The clean tally holds one counted answer per remote: the first vote "A" was replaced by the
    // same remote's later answer and appears nowhere.
    EXPECT_EQ(process.cleanVoteResponse().value(1), (AnswerTally{{"B", 1}, {"C", 1}}));
    const Question question = process.questions().value(1);
    EXPECT_EQ(question.mode, "MC");
    EXPECT_EQ(question.correctAnswers, "C");
    // No precision was set on this question, and 16 is stored.
    EXPECT_EQ(question.precision, 16);
    EXPECT_FALSE(question.startTime.isEmpty());
}

TEST_F(VoteSessionStackProcessTest, RemotesWithoutVotesInThePollGetNoRecord)
{
    IVoteSession *first = startPoll(IVoteConstants::ShortAnswer);
    vote(first, "1A2B3C0D", "one");
    process.storeData(QString());
    IVoteSession *second = startPoll(IVoteConstants::Numeric);
    vote(second, "2B3C4D72", "3.14159");
    // Precision 3 keeps three significant digits, so "3.14159" is counted as "3.14"; the summary
    // then holds both the raw and the counted text.
    second->changePrecision(3, 0);
    process.storeData(QString());
    // Question 2 holds only the remote that voted in it; 1A2B3C0D voted only in question 1 and
    // gets no empty record here.
    EXPECT_EQ(process.answers().value(2).keys(), QStringList{"2B3C4D72"});
    EXPECT_EQ(process.answerSummary().value(2), (AnswerTally{{"3.14", 1}, {"3.14159", 1}}));
    EXPECT_EQ(process.questions().value(2).precision, 3);
    // One write for each storeData call.
    EXPECT_EQ(exporter.writes, 2);
}

TEST_F(VoteSessionStackProcessTest, HistogramPollStoresPrecision16)
{
    // With chart type false, the numeric poll is a histogram, and it stores precision 16.
    settings.setChartType(false);
    IVoteSession *poll = startPoll(IVoteConstants::Numeric);
    vote(poll, "1A2B3C0D", "4");
    process.storeData(QString());
    EXPECT_EQ(process.questions().value(1).precision, 16);
}

TEST_F(VoteSessionStackProcessTest, PrecisionChangeUpdatesStoredData)
{
    IVoteSession *poll = startPoll(IVoteConstants::Numeric);
    vote(poll, "1A2B3C0D", "3.14159");
    vote(poll, "2B3C4D72", "2");
    process.storeData(QString());
    EXPECT_EQ(process.answerSummary().value(1), (AnswerTally{{"2", 1}, {"3.14159", 1}}));
    // Changing precision after storing rewrites the stored record in place: usedAnswer becomes
    // "3.14", the summary gains the new counted text, the clean tally drops the raw one, and the
    // stored precision becomes 3.
    stack.changePrecision(3, 1);
    EXPECT_EQ(process.answers().value(1).value("1A2B3C0D").usedAnswer, "3.14");
    EXPECT_EQ(process.answerSummary().value(1), (AnswerTally{{"2", 1}, {"3.14", 1}, {"3.14159", 1}}));
    EXPECT_EQ(process.questions().value(1).precision, 3);
    EXPECT_EQ(process.cleanVoteResponse().value(1), (AnswerTally{{"2", 1}, {"3.14", 1}}));
    stack.changePrecision(4, 1);
    // At precision 4 the counted text "3.141" replaces "3.14", and "3.14" leaves the summary;
    // digits are cut, since rounding would give "3.142".
    EXPECT_EQ(process.answerSummary().value(1), (AnswerTally{{"2", 1}, {"3.141", 1}, {"3.14159", 1}}));
    // Precision changes update the records in memory only; no new export is written.
    EXPECT_EQ(exporter.writes, 1);
}

TEST_F(VoteSessionStackProcessTest, CorrectAnswerMarks)
{
    startPoll(IVoteConstants::ShortAnswer);
    process.storeData(QString());
    // Marks are kept in order of first export and joined with '|'; exporting "b" a second time
    // adds nothing.
    process.exportCorrectAnswer(1, "b");
    process.exportCorrectAnswer(1, "a");
    process.exportCorrectAnswer(1, "b");
    EXPECT_EQ(process.questions().value(1).correctAnswers, "b|a");
    // A duplicate is written straight into the record to show that unExport removes only the first
    // match: "a|b|a" becomes "b|a".
    process.questions()[1].correctAnswers = "a|b|a";
    process.unExportCorrectAnswer(1, "a");
    EXPECT_EQ(process.questions().value(1).correctAnswers, "b|a");
    // A question number that was never stored is ignored; no record is created for it.
    process.exportCorrectAnswer(5, "x");
    EXPECT_FALSE(process.questions().contains(5));
}

TEST_F(VoteSessionStackProcessTest, SelfPacedPollStoresEachQuestion)
{
    FakeSppProgress progress;
    // A self-paced quiz with 3 questions and quiz id 4; each vote carries the quiz id and its own
    // question number.
    stack.newSppVoteSession(IVoteConstants::SelfPaced, false, 3, 4, &progress);
    IVoteSession *poll = stack.currentVoteSession();
    poll->setVoteStatus(IVoteSessionMutators::Running);
    for (auto [answer, question] : {std::pair{"x", 1}, {"y", 3}, {"z", 1}})
        poll->addVote(makeVote("1A2B3C0D", answer, IVoteConstants::SelfPaced, false, false, 4, question));
    stack.remoteAnswerCounts().insert("1A2B3C0D", 0);
    // The name passed to storeData is kept as the answer key file name.
    process.storeData("key.db");
    EXPECT_TRUE(process.isSpp());
    EXPECT_EQ(process.answerKeyFileName(), "key.db");
    // One self-paced session gives one write per quiz question, three here, including question 2,
    // which got no answer.
    EXPECT_EQ(exporter.writes, 3);
    EXPECT_EQ(process.questions().keys(), (QList<unsigned int>{1, 2, 3}));
    // Question 1 got "x" and then "z": two attempts, and the later answer is the one used.
    EXPECT_EQ(process.answers().value(1).value("1A2B3C0D").attempts, 2);
    EXPECT_EQ(process.answers().value(1).value("1A2B3C0D").usedAnswer, "z");
    EXPECT_TRUE(process.answers().value(2).isEmpty());
    EXPECT_EQ(process.questions().value(1).mode, "AN_QUIZ");

    // A self-paced session with zero questions stores nothing: the question counter reads 0 and
    // the exporter is not called.
    stack.newSppVoteSession(IVoteConstants::SelfPaced, false, 0, 4, &progress);
    process.storeData(QString());
    EXPECT_EQ(process.questionCounter(), 0);
    EXPECT_EQ(exporter.writes, 3);
}

// Resume must rebuild each question as it was stored.
TEST_F(VoteSessionStackProcessTest, ResumeRebuildsWhatWasStored)
{
    // Chart type false makes a numeric question with precision 16 rebuild as a histogram.
    settings.setChartType(false);
    auto storeQuestion = [&](unsigned n, const QString &mode, bool anonymous, int precision,
                             const QMap<QString, Answer> &answers, const AnswerTally &summary,
                             const QString &correct = QString()) {
        Question question;
        question.mode = mode;
        question.anonymous = anonymous;
        question.precision = precision;
        question.correctAnswers = correct;
        // Records go straight into the process's maps, and the clean tally gets the same contents
        // as the summary.
        process.questions().insert(n, question);
        process.answers().insert(n, answers);
        process.answerSummary().insert(n, summary);
        process.cleanVoteResponse().insert(n, summary);
    };
    Answer longAnswer;
    longAnswer.clickerId = "1A2B3C0D";
    longAnswer.lastAnswer = "A long thought about it";
    longAnswer.usedAnswer = "A long thought about it";
    longAnswer.attempts = 1;
    Answer numeric = longAnswer;
    numeric.lastAnswer = "3.14159";
    // numeric starts with an empty usedAnswer, so the rebuild has to derive it from lastAnswer at
    // the question's precision.
    numeric.usedAnswer.clear();
    Answer categorized = numeric;
    Answer silent = longAnswer;
    silent.clickerId = "2B3C4D72";
    // A remote with zero attempts keeps its stored usedAnswer and adds no vote, so question 1
    // rebuilds with one accepted vote.
    silent.attempts = 0;
    silent.usedAnswer = "kept";

    storeQuestion(1, "LA", false, 16, {{"1A2B3C0D", longAnswer}, {"2B3C4D72", silent}}, {});
    storeQuestion(2, "NU", false, 16, {{"1A2B3C0D", numeric}}, {});
    storeQuestion(3, "NU", false, 3, {{"1A2B3C0D", categorized}}, {}, "3.14");
    storeQuestion(4, "NU", true, 8, {}, {{"12", 1}, {"15", 2}});
    storeQuestion(5, "XX", false, 16, {}, {});
    // Rebuilds one session per stored question, numbered as stored, and marks the stack as
    // resumed.
    process.updateStack();

    EXPECT_TRUE(stack.getResumeSession());
    EXPECT_EQ(process.questionCounter(), 5);
    EXPECT_EQ(stack.getLastVoteSessionID(), 5u);

    IVoteSession *la = stack.pointToSession(1);
    EXPECT_EQ(la->getVoteMode(), IVoteConstants::LongAnswer);
    EXPECT_EQ(process.answers().value(1).value("1A2B3C0D").usedAnswer, "A long thought about it");
    EXPECT_EQ(process.answers().value(1).value("2B3C4D72").usedAnswer, "kept");
    EXPECT_EQ(la->acceptedVotesSnapshot().size(), 1);

    IVoteSession *histogram = stack.pointToSession(2);
    EXPECT_FALSE(histogram->isChartTypeNotHisto());
    // A histogram question takes the settings' bin count as its precision, not the stored 16.
    EXPECT_EQ(histogram->getPrecision(), int(settings.getNumBins()));
    EXPECT_EQ(histogram->ptrTotalAnswers()->getTotalNumberOfVotes(), 1u);

    IVoteSession *bars = stack.pointToSession(3);
    EXPECT_TRUE(bars->isChartTypeNotHisto());
    EXPECT_EQ(bars->getPrecision(), 3);
    // At precision 3 the empty usedAnswer is filled with "3.14", derived from "3.14159".
    EXPECT_EQ(process.answers().value(3).value("1A2B3C0D").usedAnswer, "3.14");
    EXPECT_EQ(bars->getCorrectAnswers(), QList<QString>{"3.14"});
    EXPECT_EQ(process.questions().value(3).correctAnswers, "3.14");

    IVoteSession *anonymous = stack.pointToSession(4);
    EXPECT_TRUE(anonymous->isAnonymous());
    // An anonymous question has no per-remote answers, so its totals come from the summary: 1 + 2
    // = 3 votes.
    EXPECT_EQ(anonymous->ptrTotalAnswers()->getTotalNumberOfVotes(), 3u);
    EXPECT_EQ(anonymous->ptrTotalAnswers()->getVisualizedDataSource(), (VoteSummary{{"12", 1}, {"15", 2}}));

    // The unknown mode string "XX" rebuilds as multiple choice.
    EXPECT_EQ(stack.pointToSession(5)->getVoteMode(), IVoteConstants::MultipleChoice);
}

// An anonymous question's summary also holds raw texts beside their counted
// form; the rebuilt chart counts each remote once.
TEST_F(VoteSessionStackProcessTest, ResumedAnonymousQuestionCountsEachRemoteOnce)
{
    IVoteSession *poll = startPoll(IVoteConstants::Numeric, true);
    poll->changePrecision(3, 0);
    vote(poll, "1A2B3C0D", "3.14159");
    vote(poll, "2B3C4D72", "2");
    process.storeData(QString());
    // The anonymous summary holds the raw "3.14159" beside the counted "3.14".
    EXPECT_EQ(process.answerSummary().value(1), (AnswerTally{{"2", 1}, {"3.14", 1}, {"3.14159", 1}}));

    // The stack is cleared, so the rebuild uses only the process's records.
    stack.reInit();
    process.updateStack();
    TotalAnswers *totals = stack.pointToSession(1)->ptrTotalAnswers();
    EXPECT_EQ(totals->getTotalNumberOfVotes(), 2u);
    // Only counted texts are charted: 2 votes, not the 3 entries in the summary.
    EXPECT_EQ(totals->getVisualizedDataSource(), (VoteSummary{{"2", 1}, {"3.14", 1}}));
}

TEST_F(VoteSessionStackProcessTest, ReInitKeepsTheWriter)
{
    startPoll(IVoteConstants::MultipleChoice);
    process.storeData(QString());
    // reInit clears the stored questions and the counter but keeps the registered exporter, so the
    // next store still writes.
    process.reInit();
    EXPECT_TRUE(process.questions().isEmpty());
    EXPECT_EQ(process.questionCounter(), 0);
    // The stack is reset as well, so the next poll is numbered 1 again.
    stack.reInit();
    startPoll(IVoteConstants::MultipleChoice);
    process.storeData(QString());
    EXPECT_EQ(exporter.writes, 2);
}

TEST_F(VoteSessionStackProcessTest, StoringWithoutAWriterEndsTheProcess)
{
    VoteSessionStack lone(&events, &settings, nullptr, nullptr);
    VoteSessionStackProcess unregistered(&lone);
    lone.newVoteSession(IVoteConstants::MultipleChoice, false);
    // With no exporter registered, storeData exits with code 255; EXPECT_EXIT runs the call in a
    // child process.
    EXPECT_EXIT(unregistered.storeData(QString()), ::testing::ExitedWithCode(255), "");
}

// A question's record is what it held when it was stored: a web vote that
// reaches it later (a changed answer, a device that answered after the stop)
// is counted by the question itself, but its record, the summaries the
// session file is written from and the file stay as they were, also when
// the next question is stored.
TEST_F(VoteSessionStackProcessTest, AVoteAfterItsQuestionWasStoredLeavesTheRecordAsStored)
{
    IVoteSession *first = startPoll(IVoteConstants::MultipleChoice);
    vote(first, "DEV-2", "A");
    vote(first, "DEV-1", "C");
    first->setVoteStatus(IVoteSessionMutators::Stopping);
    process.storeData(QString());
    // The first question is finished before the next one starts; votes added to it later still
    // count in its own totals.
    first->setVoteStatus(IVoteSessionMutators::Finished);
    IVoteSession *second = startPoll(IVoteConstants::MultipleChoice);
    ASSERT_EQ(exporter.writes, 1);
    const QMap<QString, Answer> stored = process.answers().value(1);
    const AnswerTally summary = process.answerSummary().value(1);
    // Copies of the stored record and of both tallies, to compare after the late votes and after
    // the next store.
    const AnswerTally clean = process.cleanVoteResponse().value(1);

    // A web worker delivers the late votes on its own thread while the next poll runs.
    std::thread worker([&] {
        first->addVote(makeVote("DEV-2", "D", first->getVoteMode(), false, false, -1, 0,
                                first->getStartTime() + milliseconds(3000)));
        first->addVote(makeVote("DEV-3", "B", first->getVoteMode(), false, false, -1, 0,
                                first->getStartTime() + milliseconds(3100)));
    });
    worker.join();
    // Runs queued events, so whatever the worker's votes posted to this thread is handled before
    // the checks.
    QCoreApplication::processEvents();
    // DEV-2's changed answer replaces its first one and DEV-3 adds one: three votes in total.
    EXPECT_EQ(first->ptrTotalAnswers()->getTotalNumberOfVotes(), 3u) << "the question counts late votes";
    EXPECT_EQ(exporter.writes, 1);

    vote(second, "DEV-3", "E");
    second->setVoteStatus(IVoteSessionMutators::Stopping);
    // Storing question 2 must not store question 1 again from that question's current state.
    process.storeData(QString());
    EXPECT_EQ(exporter.writes, 2);
    EXPECT_EQ(process.questionCounter(), 2);
    const QMap<QString, Answer> after = process.answers().value(1);
    EXPECT_EQ(after.keys(), stored.keys());
    EXPECT_EQ(after.value("DEV-2").lastAnswer, "A");
    // DEV-2's record still shows "A" and one attempt, not the late "D".
    EXPECT_EQ(after.value("DEV-2").attempts, 1);
    EXPECT_EQ(process.answerSummary().value(1), summary);
    EXPECT_EQ(process.cleanVoteResponse().value(1), clean);
    EXPECT_EQ(clean, (AnswerTally{{"A", 1}, {"C", 1}}));
}
