/*
 * Checks how the controller routes course operations between kinds of vote base. Course lists and
 * one-course queries go to web bases, while roster, delete and cloud one-course queries go to
 * cloud bases. Each kind is skipped, with outputs untouched, when its bases are missing. Lists
 * from several web bases are joined in order, and a false answer from one web base makes the call
 * false. The last test checks which toolbar style, vote mode and start/stop trigger each kind of
 * session start gives.
 */
#include "controllerfixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>

namespace {

// Builds a course with only its name set.
WebServerCourse course(const char *name)
{
    WebServerCourse c;
    c.m_name = QString::fromLatin1(name);
    return c;
}

QStringList names(const CourseList &courses)
{
    QStringList all;
    for (const WebServerCourse &c : courses)
        all << c.m_name;
    return all;
}

} // namespace

TEST(ControllerCourses, WithoutWebBasesTheCourseListIsLeftAlone)
{
    ControllerFixture f;
    f.usb = f.add(TallyoInterface::UsbBase);
    f.cloud = f.add(TallyoInterface::NimboBase);
    f.cloud->m_courses = {course("Physics 101")};
    CourseList courses{course("kept")};
    QStringList details{QStringLiteral("kept")};
    // With no web base, both calls answer false and leave the given list and details as they were,
    // and the cloud base's courses are never consulted.
    EXPECT_FALSE(f.controller.askListCourses(courses, details, true));
    EXPECT_FALSE(f.controller.askOneCourseInfo(courses, details, true));
    EXPECT_EQ(names(courses), QStringList{"kept"});
    EXPECT_EQ(details, QStringList{"kept"});
    EXPECT_EQ(f.cloud->count("askOneCourseInfo"), 0);
}

TEST(ControllerCourses, CourseListsOfAllWebBasesAreJoinedAndMatchedByExactName)
{
    struct Case { const char *name; CourseList first; CourseList second; bool expected; };
    // Matching is exact and case-sensitive, so names that differ only in case do not match; a
    // match in any web base is enough.
    const std::vector<Case> cases = {
        {"both list the course", {course("Physics 101")}, {course("Other"), course("Physics 101")}, true},
        {"differs in case only", {course("physics 101")}, {course("PHYSICS 101")}, false},
        {"only the second", {course("Other")}, {course("Physics 101")}, true},
        {"none", {}, {}, false},
    };
    for (const Case &c : cases) {
        ControllerFixture f;
        f.addStandardBases();
        FakeVoteBase *secondWeb = f.add(TallyoInterface::WebBase);
        f.web->m_courses = c.first;
        secondWeb->m_courses = c.second;
        f.web->m_stringList = QStringList{QStringLiteral("Ada"), QString(), QStringLiteral("Lovelace")};
        CourseList courses{course("earlier")};
        QStringList details;
        EXPECT_EQ(f.controller.askListCourses(courses, details, true), c.expected) << c.name;
        // Courses of both web bases are appended after the entry already in the list, and none
        // replaces it.
        EXPECT_EQ(courses.size(), 1 + c.first.size() + c.second.size()) << c.name;
        EXPECT_EQ(courses.first().m_name, QStringLiteral("earlier")) << c.name;
        // The sought name goes to the first web base in every case, even when no base lists it.
        EXPECT_EQ(f.web->m_lastCourseName, QStringLiteral("Physics 101")) << c.name;
        // Three details come back, so the empty middle entry from the first web base is kept, not
        // dropped.
        EXPECT_EQ(details.size(), 3) << c.name;
        // No override cursor is left set once the call returns.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
    }
}

// The web-voting service matches course names; the cloud keeps the course ID.
TEST(ControllerCourses, OneCourseQueriesGiveWebBasesTheNameAndCloudBasesTheId)
{
    ControllerFixture f;
    f.addStandardBases();
    f.web->m_courses = {course("Physics 101")};
    f.cloud->m_courses = {course("Physics 101")};
    f.cloud->m_reportError = true;
    f.cloud->m_errorToReport.appErrCode = 404;
    CourseList webCourses, cloudCourses;
    QStringList details;
    EXPECT_TRUE(f.controller.askOneCourseInfo(webCourses, details, false));
    // The web base receives the course name as its ID.
    EXPECT_EQ(f.web->m_lastCourseId, QStringLiteral("Physics 101"));
    ErrResp resp;
    EXPECT_TRUE(f.controller.askOneNimboCourseInfo(cloudCourses, details, resp, false));
    // The call still answers true, and the cloud base's error code reaches the caller's ErrResp.
    EXPECT_EQ(resp.appErrCode, 404);
    // The cloud base receives the course ID, not the name.
    EXPECT_EQ(f.cloud->m_lastCourseId, QStringLiteral("PHY101"));
    EXPECT_EQ(f.web->count("askOneCourseInfo"), 1);
    EXPECT_EQ(f.cloud->count("askOneCourseInfo"), 1);
}

TEST(ControllerCourses, RosterAndDeleteGoToCloudBasesOnly)
{
    ControllerFixture f;
    f.addStandardBases();
    f.cloud->m_replyText = QStringLiteral("roster");
    QObject transport;
    // The controller must hand back the fake's transport object as the roster transport.
    f.cloud->m_transport = &transport;
    ErrResp resp;
    QStringList details;
    EXPECT_EQ(f.controller.askOneNimboCourseRoster(details, false, resp), QStringLiteral("roster"));
    EXPECT_EQ(f.controller.getNimboCourseRosterHttpTransport(), &transport);
    EXPECT_TRUE(f.controller.askRequestDeleteNimboCourse(details, resp, false));
    EXPECT_EQ(f.web->calls(), QStringList());

    ControllerFixture none;
    none.web = none.add(TallyoInterface::WebBase);
    ErrResp untouched;
    untouched.appErrCode = 7;
    EXPECT_TRUE(none.controller.askOneNimboCourseRoster(details, false, untouched).isEmpty());
    // With only a web base nothing runs: the roster is empty, the ErrResp keeps its 7, the
    // transport is null and delete answers false.
    EXPECT_EQ(untouched.appErrCode, 7);
    EXPECT_EQ(none.controller.getNimboCourseRosterHttpTransport(), nullptr);
    EXPECT_FALSE(none.controller.askRequestDeleteNimboCourse(details, untouched, false));
}

TEST(ControllerCourses, WebCourseOperationsGoToWebBasesOnly)
{
    ControllerFixture f;
    f.addStandardBases();
    FakeVoteBase *secondWeb = f.add(TallyoInterface::WebBase);
    f.web->m_stringList = QStringList{QStringLiteral("Uni A")};
    secondWeb->m_stringList = QStringList{QStringLiteral("Uni B")};
    // Lists from the web bases are joined in base order.
    EXPECT_EQ(f.controller.getUnivList(QStringLiteral("12345"), static_cast<TallyoVuSettings *>(nullptr)), (QStringList{"Uni A", "Uni B"}));
    EXPECT_EQ(f.controller.askInstrDetails(), (QStringList{"Uni A", "Uni B"}));
    // Only the second web base now answers false, and each call below must answer false with it.
    secondWeb->m_boolResult = false;
    EXPECT_FALSE(f.controller.registerCourse(QStringLiteral("Physics 101")));
    EXPECT_FALSE(f.controller.deleteWebCourse(QStringLiteral("Physics 101")));
    EXPECT_FALSE(f.controller.renameWebCourse(QStringLiteral("Physics 101"), QStringLiteral("Physics 102")));
    // The new name is the text the second base received last.
    EXPECT_EQ(secondWeb->m_lastText, QStringLiteral("Physics 102"));
    QString studentId, last, first, middle;
    EXPECT_FALSE(f.controller.getRegisteredForWebClickerId(QStringLiteral("web-1"), studentId, last, first, middle,
                                                           nullptr));
    EXPECT_EQ(studentId, QStringLiteral("student-3"));
    // USB and cloud bases receive none of these calls.
    for (FakeVoteBase *other : {f.usb, f.cloud})
        EXPECT_TRUE(other->calls().isEmpty());

    ControllerFixture none;
    QString untouched = QStringLiteral("same");
    EXPECT_FALSE(none.controller.getRegisteredForWebClickerId(QStringLiteral("w"), untouched, untouched, untouched,
                                                              untouched, nullptr));
    // With no bases, the output strings keep their values.
    EXPECT_EQ(untouched, QStringLiteral("same"));
    EXPECT_FALSE(none.controller.registerCourse(QStringLiteral("X")));
    EXPECT_TRUE(none.controller.getUnivList(QStringLiteral("1"), static_cast<TallyoVuSettings *>(nullptr)).isEmpty());
}

TEST(ControllerCourses, ToolbarStyleFollowsSessionKindAndSize)
{
    // Each case gives the toolbar call expected, the vote mode and how often start/stop fires for
    // one session kind and toolbar size.
    struct Case { bool spp; bool normal; const char *style; int mode; int triggers; };
    const Case cases[] = {
        {false, true, "NoneSppNormal", 102, 0},
        {false, false, "NoneSppSmall", 102, 0},
        {true, true, "SppNormal", 106, 1},
        {true, false, "SppSmall", 106, 1},
    };
    for (const Case &c : cases) {
        ControllerFixture f;
        f.settings.normalToolbar = c.normal;
        if (c.spp)
            f.controller.startSpp();
        else
            f.controller.startNoneSpp();
        // Each start makes exactly one toolbar call, whose style follows the session kind and the
        // normal-size setting.
        EXPECT_EQ(f.toolbar.calls, QStringList{QString::fromLatin1(c.style)});
        EXPECT_EQ(f.params().m_voteMode, c.mode);
        // Starting an SPP session fires start/stop once, and the other start fires it not at all.
        EXPECT_EQ(f.startStopTriggers, c.triggers);
    }
}
