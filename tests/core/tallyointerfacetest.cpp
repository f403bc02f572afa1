/*
 * These tests check the starting values and simple behaviour of four core types. A fake vote base
 * is checked for its index, type and event object, and for being reachable as a TallyoInterface
 * through Qt's casts. The error record is checked for its cleared state and for clear(). Session
 * parameters are checked for their defaults, and a web server course for its defaults, emptiness
 * and copying.
 */
#include "core/errresp.h"
#include "core/sessionsparameters.h"
#include "core/webservercourse.h"
#include "support/fakevotebase.h"

#include <gtest/gtest.h>

TEST(TallyoInterface, AnUnregisteredBaseKeepsIndexMinusOneAndItsType)
{
    // The base is built with a type but is never registered, so its index reads -1 until
    // setBaseIdx gives it one.
    FakeVoteBase base(TallyoInterface::NimboBase);
    EXPECT_EQ(base.getBaseIdx(), -1);
    EXPECT_EQ(base.getBaseType(), 2);
    base.setBaseIdx(4);
    EXPECT_EQ(base.getBaseIdx(), 4);
    EXPECT_NE(base.getBaseManagementEvents(), nullptr);
    // Both the typed cast and the lookup by class name must find TallyoInterface among the fake's
    // bases.
    EXPECT_NE(qobject_cast<TallyoInterface *>(&base), nullptr);
    EXPECT_NE(base.qt_metacast("TallyoInterface"), nullptr);
}

TEST(ErrResp, ANewRecordIsClearedAndClearRestoresIt)
{
    ErrResp resp;
    // The cleared state has no error flag, both codes at -1 and both texts empty. It is checked on
    // a new record and again after clear().
    auto expectCleared = [](const ErrResp &r) {
        EXPECT_FALSE(r.bErr);
        EXPECT_EQ(r.errCode, -1);
        EXPECT_TRUE(r.errStr.isEmpty());
        EXPECT_EQ(r.appErrCode, -1);
        EXPECT_TRUE(r.appErrDesc.isEmpty());
    };
    expectCleared(resp);
    // Every field is moved away from its cleared value, so the second check shows that clear()
    // resets each one.
    resp.bErr = true;
    resp.errCode = 701;
    resp.errStr = QStringLiteral("Network connection timed out");
    resp.appErrCode = 422;
    resp.appErrDesc = QStringLiteral("ended");
    resp.clear();
    expectCleared(resp);
}

TEST(SessionsParameters, StartsAsMultipleChoiceWithEverythingElseEmpty)
{
    SessionsParameters p;
    EXPECT_EQ(p.m_voteMode, 102);
    EXPECT_FALSE(p.m_anonymous);
    EXPECT_TRUE(p.m_questionName.isEmpty());
    EXPECT_TRUE(p.m_nimboQuestionId.isNull());
    EXPECT_TRUE(p.m_timerMode.isEmpty());
    EXPECT_TRUE(p.m_baseSessionID.isEmpty());
    // By default no screenshot is attached and the pointer starts null.
    EXPECT_EQ(p.m_screenshot, nullptr);
}

TEST(WebServerCourse, DefaultsEmptinessAndCopy)
{
    WebServerCourse empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.m_doScreenCapture);
    EXPECT_TRUE(empty.m_sendScreenCapture);
    EXPECT_EQ(empty.m_baseDisplayMode, 1);
    EXPECT_EQ(empty.m_baseFrequencyCode1, QStringLiteral("A"));
    EXPECT_EQ(empty.m_baseFrequencyCode2, QStringLiteral("A"));
    EXPECT_TRUE(empty.m_id.isNull());
    // Every entry of the meeting-times array starts at zero.
    for (auto t : empty.m_meetingTimes)
        EXPECT_EQ(t, 0);

    // A course name alone makes the course non-empty. The two false arguments turn off both screen
    // capture flags, as the copy checks below confirm, and "C" becomes the second frequency code.
    WebServerCourse web(QStringLiteral("Bio 101"), QString(), QString(), QString(), QString(), false, false, 3,
                        QStringLiteral("B"), QStringLiteral("C"));
    EXPECT_FALSE(web.isEmpty());
    EXPECT_FALSE(web.m_doScreenCapture);
    EXPECT_EQ(web.m_baseFrequencyCode2, QStringLiteral("C"));

    // The dates and one meeting time are set after construction, so the copy check also covers
    // fields the constructor does not take.
    web.m_startDate = 1700000000000;
    web.m_endDate = 1710000000000;
    web.m_meetingTimes[6] = 42;
    const WebServerCourse copy(web);
    EXPECT_EQ(copy.m_startDate, web.m_startDate);
    EXPECT_EQ(copy.m_endDate, web.m_endDate);
    EXPECT_EQ(copy.m_meetingTimes, web.m_meetingTimes);
    EXPECT_FALSE(copy.m_doScreenCapture);
    EXPECT_FALSE(copy.m_sendScreenCapture);
}
