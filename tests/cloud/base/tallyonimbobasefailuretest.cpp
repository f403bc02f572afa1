/*
 * Runs the cloud base over a NimboClickerAPI whose protocol throws on each request, and checks
 * which failures raise a message box and what each caller gets back. SetUp turns the background
 * connect loop off before building the API and the base. TearDown destroys the base before the API
 * it was given, then turns the loop back on.
 */
#include "throwingprotocol.h"

#include "cloud/base/nimboclickerapi.h"
#include "cloud/base/nimboconnectloop.h"
#include "cloud/base/tallyonimbobase.h"
#include "core/basemanagementeventsqt.h"
#include "settings/tallyovariables.h"
#include "support/dialoganswerer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

// The cloud base over a facade whose back end always fails: what the
// instructor sees and what the callers get back.
class TallyoNimboBaseFailureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bGlobalNimboBaseConnectLoop = false;
        m_variables.webVotingProductName = QStringLiteral("Tallyo Vu");
        m_api = std::make_unique<NimboClickerAPI>(&m_events, &m_manager, &m_protocol);
        // The variables supply the product name that titles the error box, as in "Tallyo Vu:
        // Network or server error".
        m_base = std::make_unique<TallyoNimboBase>(&m_events, m_api.get(), &m_manager, &m_variables, nullptr);
    }
    void TearDown() override
    {
        m_base.reset();
        m_api.reset();
        bGlobalNimboBaseConnectLoop = true;
    }

    BaseManagementEventsQt m_events;
    TestNimboManager m_manager;
    // Its operations throw, so every request the facade forwards fails.
    ThrowingProtocol m_protocol;
    TallyoVariables m_variables;
    std::unique_ptr<NimboClickerAPI> m_api;
    std::unique_ptr<TallyoNimboBase> m_base;
};

TEST_F(TallyoNimboBaseFailureTest, NetworkErrorShowsItsBoxOnlyWhereTheUserAskedForSomething)
{
    // Two Ok answers are queued for the two boxes this test expects; answeredCount tells how many
    // of them were used.
    DialogAnswerer answerer;
    answerer.answer(QDialogButtonBox::Ok);
    answerer.answer(QDialogButtonBox::Ok);
    QStringList details;
    ErrResp err;
    // Course info, course list and roster fail without any box: the first two return empty, and
    // the roster call returns the text "Network error".
    EXPECT_TRUE(m_base->askOneCourseInfo(QStringLiteral("c"), details, false, err).isEmpty());
    EXPECT_TRUE(m_base->askCourseList(QString(), details, false).isEmpty());
    EXPECT_EQ(m_base->askOneCourseRoster(QStringLiteral("c"), details, false, err), QStringLiteral("Network error"));
    EXPECT_EQ(answerer.answeredCount(), 0) << "silent failures";

    ErrResp deleteErr;
    // Deletion is the first call here that shows the box, and it also reports the failure through
    // its ErrResp.
    EXPECT_FALSE(m_base->askRequestDeleteNimboCourse(QStringLiteral("c"), details, false, deleteErr));
    EXPECT_TRUE(deleteErr.bErr) << "the network-error guard's answer is a failure";
    ASSERT_EQ(answerer.answeredCount(), 1);
    const QString texts = answerer.seenTexts().join(QLatin1Char('\n'));
    EXPECT_TRUE(texts.contains(QStringLiteral("Tallyo Vu: Network or server error")));
    EXPECT_TRUE(texts.contains(QStringLiteral("The server cannot be reached.")));

    // askInstrDetails returns empty and uses the second queued answer.
    EXPECT_TRUE(m_base->askInstrDetails().isEmpty());
    EXPECT_EQ(answerer.answeredCount(), 2);
}

TEST_F(TallyoNimboBaseFailureTest, FailedOpeningLeavesNoSessionAndTheBaseIsReportedGone)
{
    // A failed opening must emit baseDisconnectedSignal exactly once.
    QSignalSpy gone(&m_events, SIGNAL(baseDisconnectedSignal()));
    ASSERT_TRUE(gone.isValid());
    ErrResp err;
    m_base->openSession(QStringLiteral("Physics"), QUuid::createUuid().toString(), QUuid(), err);
    EXPECT_TRUE(m_base->sessionId().isEmpty()) << "the facade's failure text opens no session";
    EXPECT_EQ(gone.count(), 1);
    // After that failure renameWebCourse returns false.
    EXPECT_EQ(m_base->renameWebCourse(QStringLiteral("a"), QStringLiteral("b")), false);
}
