// Resuming a class session over the simulated base: two polls, close,
// Resume Session, one more poll, close; the one session file then holds all
// three questions with the first two as they were.
#include "applicationfixture.h"
#include "support/basesimulator.h"
#include "support/dialoganswerer.h"
#include "votemodel/ivotesession.h"
#include "votemodel/votesessionstack.h"

#include <gtest/gtest.h>

namespace {

class ResumeSessionTest : public ApplicationFixture
{
protected:
    void SetUp() override { startWithSimulatedBase(); }

    void TearDown() override { stopApplicationAndBase(); }

    // Keys maps a remote's number to the key it presses. A fatal failure inside pollRemotes only
    // returns from that helper, so this check keeps stopPoll from running on a poll that never got
    // its votes.
    void pollMultipleChoice(const QMap<int, char> &keys)
    {
        pollRemotes(keys);
        if (HasFatalFailure())
            return;
        stopPoll();
    }

    // Looked up by object name on every call, so it returns null if the main window has no action
    // of that name.
    QAction *resumeAction() const
    {
        return application->mainWindow()->findChild<QAction *>(QStringLiteral("actionResume_Session"));
    }

    // Each question with its votes, as text, for comparison.
    static QStringList questionsOf(const QDomDocument &document)
    {
        QStringList out;
        // Each p element becomes one string, e.g. "1|MC|B|resp_A=…|#id=A/…": its index, type and
        // correct answer, then its resp_ attributes, then every vote's id, answer and att value in
        // document order.
        for (const QDomElement &p : children(document.documentElement(), QStringLiteral("p"))) {
            QString text = p.attribute("idx") + "|" + p.attribute("qType") + "|" + p.attribute("cans");
            const QDomNamedNodeMap attributes = p.attributes();
            QStringList responses;
            for (int i = 0; i < attributes.count(); ++i) {
                const QString name = attributes.item(i).nodeName();
                if (name.startsWith("resp_"))
                    responses << name + "=" + attributes.item(i).nodeValue();
            }
            // The resp_ attributes are sorted because the order a DOM attribute map lists them in
            // is not fixed; without sorting, equal questions could compare unequal.
            responses.sort();
            text += "|" + responses.join(",");
            for (const QDomElement &v : children(p, QStringLiteral("v")))
                text += "|" + v.attribute("id") + "=" + v.attribute("ans") + "/" + v.attribute("att");
            out << text;
        }
        return out;
    }
};

} // namespace

TEST_F(ResumeSessionTest, ResumedSessionAddsToTheSameFile)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
    createCourse(QStringLiteral("Physics 101"));
    startClassSession();
    if (HasFatalFailure())
        return;
    // Remote 1 votes in both polls. The second call still runs after the first fails, which is why
    // the check follows both calls.
    pollMultipleChoice({{1, 'A'}, {2, 'B'}, {3, 'B'}});
    pollMultipleChoice({{1, 'C'}, {4, 'D'}});
    if (HasFatalFailure())
        return;
    // Taken while the session is open, so the same file can be read after closing and again after
    // resuming.
    const QString sessionName = application->settings()->getSessionName();
    const QString sessionFolder = sessionDataFolder();
    closeToolbar();
    if (HasFatalFailure())
        return;
    QDomDocument first;
    readSessionFile(sessionFolder, sessionName, first);
    const QStringList before = questionsOf(first);
    ASSERT_EQ(before.size(), 2);

    ASSERT_NE(resumeAction(), nullptr);
    // The resume action is enabled some time after the toolbar closes, so it is awaited rather
    // than triggered at once.
    ASSERT_TRUE(waitFor([this] { return resumeAction()->isEnabled(); }, BaseTimeoutMs));
    resumeAction()->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateToolBarShown"); }, BaseTimeoutMs)) << configuration();
    // Resuming must reuse the first session's name, which is what puts the new question into the
    // same file.
    EXPECT_EQ(application->settings()->getSessionName(), sessionName);
    pollMultipleChoice({{2, 'E'}});
    if (HasFatalFailure())
        return;
    closeToolbar();
    if (HasFatalFailure())
        return;

    QDomDocument second;
    readSessionFile(sessionFolder, sessionName, second);
    const QStringList after = questionsOf(second);
    ASSERT_EQ(after.size(), 3);
    // Whole strings are compared, so any changed attribute or vote of the first two questions
    // fails here.
    EXPECT_EQ(after.mid(0, 2), before);
    EXPECT_TRUE(after.at(2).startsWith(QStringLiteral("3|MC|"))) << after.at(2).toStdString();
}

TEST_F(ResumeSessionTest, SelfPacedNewestFileIsNotResumed)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
    createCourse(QStringLiteral("Physics 101"));
    const QString sessionFolder = sessionDataFolder();
    QDir().mkpath(sessionFolder);
    // A single hand-written session file in the course's session folder, marked self-paced by its
    // spp attribute.
    QFile file(sessionFolder + QStringLiteral("L9912312359.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The spp value has blanks around TRUE; the test still expects the file to be refused as
    // self-paced.
    file.write("<ssn spp=\" TRUE \"><p idx=\"1\" qType=\"AN_QUIZ\"><v id=\"#1A2B3C4D\" ans=\"A\"/></p></ssn>");
    file.close();
    const QString nameBefore = application->settings()->getSessionName();

    // Set up before the trigger, so the refusal message box is answered with Ok as soon as it
    // shows.
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    ASSERT_TRUE(waitFor([this] { return resumeAction()->isEnabled(); }, BaseTimeoutMs));
    resumeAction()->trigger();
    ASSERT_TRUE(waitFor([&] { return answerer.answeredCount() == 1; }, BaseTimeoutMs));
    EXPECT_TRUE(answerer.seenTexts().join(" ").contains(QStringLiteral("Cannot resume session")));
    EXPECT_TRUE(answerer.seenTexts().join(" ").contains(QStringLiteral("Self-Paced Polling session")));
    EXPECT_TRUE(active("StateMainWinShown"));
    EXPECT_FALSE(active("StateToolBarShown"));
    // The refusal leaves everything as it was: the same session name and no vote session on the
    // stack (last ID 0).
    EXPECT_EQ(application->settings()->getSessionName(), nameBefore);
    EXPECT_EQ(application->voteSessionStack()->getLastVoteSessionID(), 0u);
}
