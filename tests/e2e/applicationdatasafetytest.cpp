// The whole application over a simulated 2.4 GHz base, under the faults a
// classroom machine meets: a course folder that cannot be written for a
// while, and the toolbar window closed in the middle of a poll.
#include "applicationfixture.h"
#include "sessionlog/votesessionstackexporter.h"
#include "support/basesimulator.h"
#include "support/dialoganswerer.h"
#include "support/readonlyfolder.h"
#include "votemodel/ivotesession.h"
#include "votemodel/votesessionstack.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

using Keys = QMap<int, char>; // remote number -> key pressed

// Each test opens one course session, keeps its session name and folder in the fields below, and
// reads that session's file back through them after the toolbar closes.
class ApplicationDataSafetyTest : public ApplicationFixture
{
protected:
    void SetUp() override { startWithSimulatedBase(); }

    void TearDown() override { stopApplicationAndBase(); }

    // Assertions here return only from this helper, so each caller checks HasFatalFailure()
    // afterwards. The name and folder are captured while the class session is open, for
    // answersInSessionFile to use later.
    void openCourseSession()
    {
        passLanguageChoice();
        ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
        createCourse(QStringLiteral("Physics 101"));
        startClassSession();
        sessionName = application->settings()->getSessionName();
        sessionFolder = sessionDataFolder();
    }

    // The answers of each question in the session file, keyed by remote ID.
    QList<QMap<QString, QString>> answersInSessionFile()
    {
        QDomDocument document;
        readSessionFile(sessionFolder, sessionName, document);
        QList<QMap<QString, QString>> questions;
        // There is one map per p element, in document order, so index q matches the q-th poll.
        for (const QDomElement &question : children(document.documentElement(), QStringLiteral("p"))) {
            QMap<QString, QString> answers;
            // Votes with an empty ans attribute are skipped, so a remote that answered only other
            // questions is left out of this question's map.
            for (const QDomElement &vote : children(question, QStringLiteral("v")))
                if (!vote.attribute(QStringLiteral("ans")).isEmpty())
                    answers.insert(vote.attribute(QStringLiteral("id")), vote.attribute(QStringLiteral("ans")));
            questions << answers;
        }
        return questions;
    }

    // Builds the map one poll should leave in the file. Each remote number becomes the
    // '#'-prefixed ID text that the simulator derives from its ID bytes, paired with the pressed
    // key as a one-character string.
    static QMap<QString, QString> expected(const Keys &keys)
    {
        QMap<QString, QString> answers;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            uint8_t id[3];
            BaseSimulator::remoteIdBytes(it.key(), id);
            answers.insert(QLatin1Char('#') + QString::fromStdString(BaseSimulator::remoteIdText(id)),
                           QString(QLatin1Char(it.value())));
        }
        return answers;
    }

    QString sessionName;
    QString sessionFolder;
};

} // namespace

TEST_F(ApplicationDataSafetyTest, ACourseFolderThatCannotBeWrittenForAWhileLosesNoQuestion)
{
    openCourseSession();
    if (HasFatalFailure())
        return;
    // Remote 1 answers both the first and the third question, which checks that each question
    // keeps only its own answer.
    const QList<Keys> plans = {{{1, 'A'}, {2, 'B'}}, {{3, 'C'}, {4, 'D'}, {5, 'A'}}, {{1, 'E'}, {6, 'B'}}};
    // Up to three dialogs are answered with Ok, but the test later requires that exactly one
    // appeared.
    DialogAnswerer answerer;
    for (int i = 0; i < 3; ++i)
        answerer.answer(QDialogButtonBox::Ok);
    {
        // Only the two questions polled inside this block meet a folder that cannot be written.
        // The third poll runs after the block ends.
        ReadOnlyFolder readOnly(sessionFolder);
        ASSERT_TRUE(readOnly.isReadOnly());
        for (int q = 0; q < 2; ++q) {
            pollRemotes(plans.at(q));
            if (HasFatalFailure())
                return;
            stopPoll();
            if (HasFatalFailure())
                return;
            EXPECT_TRUE(active("StateToolBarShown")) << "the class session went on after question " << q + 1;
        }
        EXPECT_TRUE(application->exporter()->isWriteFailing());
        // No session file exists yet, so the first two questions are held only in memory at this
        // point.
        EXPECT_FALSE(QFileInfo::exists(sessionFolder + sessionName + QStringLiteral(".xml")));
    }
    pollRemotes(plans.at(2));
    if (HasFatalFailure())
        return;
    stopPoll();
    // The write of the third question, made after the block, must clear the failing flag.
    EXPECT_FALSE(application->exporter()->isWriteFailing());

    actions->action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") && active("Idle"); }, BaseTimeoutMs));
    application->screenshot()->waitForSaves();

    const QList<QMap<QString, QString>> questions = answersInSessionFile();
    // All three questions must reach the file, including the two polled while writing failed.
    ASSERT_EQ(questions.size(), plans.size());
    for (int q = 0; q < plans.size(); ++q)
        EXPECT_EQ(questions.at(q), expected(plans.at(q))) << "question " << q + 1;
    // The disk error must be reported once, not once per failed write. The texts of all dialogs
    // seen are printed if this fails.
    ASSERT_EQ(answerer.answeredCount(), 1) << answerer.seenTexts().join(QLatin1String("\n---\n")).toStdString();
    EXPECT_TRUE(answerer.seenTexts().first().startsWith(QStringLiteral("Error writing to disk")));
    EXPECT_TRUE(answerer.seenTexts().first().contains(sessionName + QStringLiteral(".xml")));
}

TEST_F(ApplicationDataSafetyTest, ClosingTheToolbarWindowDuringAPollKeepsItsVotes)
{
    openCourseSession();
    if (HasFatalFailure())
        return;
    const Keys keys = {{1, 'C'}, {2, 'A'}, {3, 'C'}};
    pollRemotes(keys);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(active("StatePollingVotes"));

    // The machine's end quits the application; the test process keeps running.
    QObject::disconnect(application->stateMachine()->machine(), &QStateMachine::finished, qApp, nullptr);
    // What the window manager's close button does.
    application->toolbar()->close();
    // Closing the toolbar while polling ends the state machine. The wait checks that it stops, and
    // prints the active states on timeout.
    ASSERT_TRUE(waitFor([this] { return !application->stateMachine()->machine()->isRunning(); }, BaseTimeoutMs))
        << configuration();
    application->screenshot()->waitForSaves();

    const QList<QMap<QString, QString>> questions = answersInSessionFile();
    // The poll that was never stopped is still stored as one question holding all three votes.
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.first(), expected(keys));
}
