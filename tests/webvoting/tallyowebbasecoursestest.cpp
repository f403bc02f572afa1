/*
 * Tests the web-voting base's course, instructor, student, institution and registration queries
 * against the fixture's test server. Each test gives a named server operation a canned reply
 * document, or makes it fail or return nothing, and then calls the base. It then checks the parsed
 * records, the base's current course, the dialog boxes the answerer saw and the requests the
 * server received. Several tests share server state across rows of a case table, so the rows run
 * in order and each row sets every reply it relies on.
 */
#include "webbasefixture.h"

#include "support/dialoganswerer.h"
#include "support/logcapture.h"
#include "support/waitfor.h"
#include "webvoting/tallyovusettings.h"

#include <QJsonObject>
#include <QMessageBox>

namespace {

// Adds nothing to WebBaseFixture; the server, base and enable/disable helpers all come from there.
class TallyoWebBaseCoursesTest : public WebBaseFixture
{
};

// Substring match over every dialog text the answerer recorded, so a box's title and its body text
// can be checked separately.
bool seen(const DialogAnswerer &answerer, const QString &text)
{
    for (const QString &entry : answerer.seenTexts())
        if (entry.contains(text))
            return true;
    return false;
}

// Keeps the names in reply order, duplicates included, so the order and count of the records stay
// comparable.
QStringList names(const CourseList &courses)
{
    QStringList result;
    for (const WebServerCourse &course : courses)
        result << course.m_name;
    return result;
}

TEST_F(TallyoWebBaseCoursesTest, CourseListScans)
{
    // One row per canned FetchCourseDetailsMAC reply, checked against both askCourseList and
    // askOneCourseInfo for the same requested name.
    struct Case {
        const char *name;
        QByteArray reply;
        QString requested;
        bool instructor;
        QStringList listed;      // askCourseList
        QStringList oneListed;   // askOneCourseInfo
        QString currentUniv;     // of currentCourse after askCourseList; "" = empty
        // Entries askCourseList appends to the instructor list beyond the single "kept"
        // placeholder.
        int instructorEntries;
    };
    // Rows: every record is listed in order, but the current course is the last exact-name match
    // ("two"). Name matching is case-sensitive, so "p" is listed yet never chosen. With the
    // instructor flag off, InstHdr adds no names. Two headers add 2 × 3 = 6 name parts, the
    // missing middle name included. A cut-off reply keeps the records parsed before the cut, and a
    // reply that is not XML yields nothing.
    const Case cases[] = {
        {"two of the name", "<R><Cd CourseName=\"P\" UnivName=\"one\"/><Cd CourseName=\"Q\"/><Cd CourseName=\"P\" UnivName=\"two\"/></R>",
         "P", false, {"P", "Q", "P"}, {"P"}, "two", 0},
        {"letter case differs", "<R><Cd CourseName=\"p\" UnivName=\"one\"/></R>", "P", false, {"p"}, {}, "", 0},
        {"instructor off", "<InstHdr FirstName=\"A\" MiddleName=\"B\" LastName=\"C\"><Cd CourseName=\"P\" UnivName=\"u\"/></InstHdr>",
         "P", false, {"P"}, {"P"}, "u", 0},
        {"two instructors", "<R><InstHdr FirstName=\"A\" LastName=\"C\"/><InstHdr FirstName=\"D\" MiddleName=\"E\" LastName=\"F\"/></R>",
         "P", true, {}, {}, "", 6},
        {"cut off", "<R><Cd CourseName=\"P\" UnivName=\"u\"/><Cd CourseN", "P", false, {"P"}, {"P"}, "u", 0},
        {"not XML", "pong", "P", false, {}, {}, "", 0},
    };
    // The course queries here run with web voting on.
    enableWebVoting();
    for (const Case &c : cases) {
        server.setReplyDocument(QStringLiteral("FetchCourseDetailsMAC"), c.reply);
        // Starts non-empty to show askCourseList appends rather than replaces: the expected size
        // is 1 plus the added entries.
        QStringList instructor{"kept"};
        const CourseList listed = base->askCourseList(c.requested, instructor, c.instructor);
        EXPECT_EQ(names(listed), c.listed) << c.name;
        // Row two expects an empty current course right after row one set one, so each
        // askCourseList call replaces the current course, even with nothing.
        EXPECT_EQ(base->currentCourse().isEmpty(), c.currentUniv.isEmpty()) << c.name;
        EXPECT_EQ(base->currentCourse().m_univName, c.currentUniv) << c.name;
        EXPECT_EQ(instructor.size(), 1 + c.instructorEntries) << c.name;
        QStringList scratch;
        ErrResp resp;
        const CourseList one = base->askOneCourseInfo(c.requested, scratch, false, resp);
        EXPECT_EQ(names(one), c.oneListed) << c.name;
        // In the duplicate-name row, the one-course lookup keeps the first match (university
        // "one"), while askCourseList's current course is the last match ("two"). Every other row
        // shares one university.
        if (!c.oneListed.isEmpty())
            EXPECT_EQ(one.first().m_univName, c.currentUniv == "two" ? QStringLiteral("one") : c.currentUniv)
                << c.name;
    }
}

// Uses the fixture's default course reply, which holds two records, and checks how the first one
// is decoded.
TEST_F(TallyoWebBaseCoursesTest, CourseRecordAndInstructorNames)
{
    enableWebVoting();
    QStringList instructor;
    // With the instructor flag on, the instructor header's first, middle and last names fill the
    // list.
    const CourseList listed = base->askCourseList(QLatin1String(Course), instructor, true);
    ASSERT_EQ(listed.size(), 2);
    const WebServerCourse &course = listed.first();
    EXPECT_EQ(course.m_name, QLatin1String(Course));
    EXPECT_EQ(course.m_startTime, QStringLiteral("000000"));
    EXPECT_EQ(course.m_zip, QStringLiteral("12345"));
    EXPECT_TRUE(course.m_doScreenCapture);
    // No identifier is filled in, so the field stays null.
    EXPECT_TRUE(course.m_id.isNull());
    EXPECT_EQ(course.m_baseFrequencyCode1, QStringLiteral("A"));
    EXPECT_EQ(instructor, (QStringList{"Ada", "K", "Lovelace"}));
    EXPECT_EQ(base->askInstrDetails(), (QStringList{"Ada", "K", "Lovelace"}));
    // The instructor-name query does not touch the current course.
    EXPECT_EQ(base->currentCourse().m_name, QLatin1String(Course));
}

// A failed call shows exactly one dialog box, titled and worded for a network or server error. An
// empty reply shows none.
TEST_F(TallyoWebBaseCoursesTest, NetworkErrorShowsOneBoxPerCallAndEmptyReplyNone)
{
    enableWebVoting();
    DialogAnswerer answerer;
    // Queues an Ok press so the error box does not block the test.
    answerer.answer(QDialogButtonBox::Ok);
    // Only the next single FetchCourseDetailsMAC call fails.
    server.failOperation(QStringLiteral("FetchCourseDetailsMAC"), 1);
    QStringList scratch;
    EXPECT_TRUE(base->askCourseList(QLatin1String(Course), scratch, false).isEmpty());
    EXPECT_TRUE(base->currentCourse().isEmpty());
    // Exactly one box for the one failed call.
    EXPECT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(seen(answerer, QStringLiteral("Tallyo Vu: Network or server error")));
    EXPECT_TRUE(seen(answerer, QStringLiteral("The server cannot be reached.")));

    // An empty reply: no records and no message.
    server.setMisbehaviour(WebVotingTestServer::Misbehaviour::EmptyResult, 1);
    EXPECT_TRUE(base->askCourseList(QLatin1String(Course), scratch, false).isEmpty());
    // The count is still 1, so the empty reply added no box.
    EXPECT_EQ(answerer.answeredCount(), 1);
}

// Runs without enabling web voting.
TEST_F(TallyoWebBaseCoursesTest, RegisteredStudentLookups)
{
    server.setReplyDocument(QStringLiteral("GetRegisteredForClickerMAC"),
                            "<R><S StudentId=\"S1\" FirstName=\"Ann\" LastName=\"Lee\" MiddleName=\"M\" WebClickerId=\"w\"/>"
                            "<S StudentId=\"S2\" FirstName=\"Bo\" LastName=\"Kim\" MiddleName=\"\" WebClickerId=\"w\"/></R>");
    struct Match { const char *name; QString id, last, first; bool expected; };
    // A matching student ID alone is enough, even with wrong names. Otherwise the last and first
    // names must both match one record. Every comparison is case-sensitive.
    const Match matches[] = {
        {"student ID alone", "S1", "x", "y", true},
        {"names", "none", "Lee", "Ann", true},
        {"same last, other first", "none", "Lee", "Bo", false},
        {"letter case", "s1", "lee", "ann", false},
    };
    for (const Match &m : matches)
        EXPECT_EQ(base->getRegisteredForWebClickerId(QStringLiteral("w"), m.id, m.last, m.first, QStringLiteral("?"),
                                                     nullptr),
                  m.expected)
            << m.name;

    // Every argument starts as "in" so the test shows which ones the lookup overwrites.
    QString id = "in", last = "in", first = "in", middle = "in";
    EXPECT_TRUE(base->getRegisteredForWebClickerId(QStringLiteral("w"), id, last, first, middle, nullptr));
    // The call succeeds and overwrites all four arguments from the reply's last S record. The
    // empty MiddleName comes back as an empty string.
    EXPECT_EQ((QStringList{id, last, first, middle}), (QStringList{"S2", "Kim", "Bo", ""}));

    // With no S records, the lookup fails and leaves every argument as it was.
    server.setReplyDocument(QStringLiteral("GetRegisteredForClickerMAC"), "<R/>");
    id = last = first = middle = "in";
    EXPECT_FALSE(base->getRegisteredForWebClickerId(QStringLiteral("w"), id, last, first, middle, nullptr));
    EXPECT_EQ((QStringList{id, last, first, middle}), (QStringList{"in", "in", "in", "in"}));
    // The clicker ID travels in the request's pVarClickerID field.
    EXPECT_EQ(server.lastRequest().decodedField(QStringLiteral("pVarClickerID")), QStringLiteral("w"));
}

TEST_F(TallyoWebBaseCoursesTest, InstitutionsForAPostalCode)
{
    // Duplicate names are kept, and a U element without UnivName becomes an empty entry, all in
    // reply order.
    server.setReplyDocument(QStringLiteral("GetUnivMAC"), "<R><U UnivName=\"One\"/><U/><U UnivName=\"One\"/></R>");
    DialogAnswerer answerer;
    EXPECT_EQ(base->askUnivList(QStringLiteral("12345"), nullptr), (QStringList{"One", "", "One"}));
    // A successful lookup shows no dialog.
    EXPECT_EQ(answerer.answeredCount(), 0);

    server.setReplyDocument(QStringLiteral("GetUnivMAC"), QByteArray());
    // The empty reply is shown to the user as one invalid-postal-code box.
    server.setMisbehaviour(WebVotingTestServer::Misbehaviour::EmptyResult, 1);
    answerer.answer(QDialogButtonBox::Ok);
    EXPECT_TRUE(base->askUnivList(QStringLiteral("00000"), nullptr).isEmpty());
    EXPECT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(seen(answerer, QStringLiteral("Invalid Institution Zip/Postal Code")));
}

TEST_F(TallyoWebBaseCoursesTest, RegisterInstructor)
{
    enableWebVoting();
    struct Case { const char *name; QByteArray reply; bool expected; };
    // Success counts only as an element named exactly "Success", at any depth. The text "Success"
    // or a lower-case element name does not.
    const Case cases[] = {
        {"Success anywhere", "<R><a/><b><Success/></b></R>", true},
        {"text only", "<R><Result>Success</Result></R>", false},
        {"other name", "<success/>", false},
    };
    for (const Case &c : cases) {
        server.setReplyDocument(QStringLiteral("RegisterInstructorMAC"), c.reply);
        EXPECT_EQ(base->RegisterInstructor(QStringLiteral("Optics")), c.expected) << c.name;
        // Each row also checks the registration document sent: the course name, zero start and end
        // times, Enabled and Remote flags, and the fixture's instructor and university.
        const QString document = server.decodedDocuments(QStringLiteral("RegisterInstructorMAC")).last();
        for (const char *part : {"CourseName=\"Optics\"", "StartTime=\"000000\"", "EndTime=\"000000\"",
                                 "Enabled=\"True\"", "Remote=\"False\"", "FirstName=\"Ada\"", "UnivName=\"State U\""})
            EXPECT_TRUE(document.contains(QLatin1String(part))) << c.name << " " << document.toStdString();
    }
}

// Delete and rename both return true only when the call goes through and the service sends back
// nothing.
TEST_F(TallyoWebBaseCoursesTest, DeleteAndRenameSucceedOnlyOnAnAcceptedEmptyReply)
{
    struct Case { const char *name; QByteArray reply; int failures; bool expected; };
    // Rows: an empty accepted reply, a refusal worded as text, and a call made to fail with an
    // empty reply.
    const Case cases[] = {
        {"accepted", QByteArray(), 0, true},
        {"refused with text", "Course not found", 0, false},
        {"call failed", QByteArray(), 1, false},
    };
    for (const Case &c : cases) {
        // Both operations get the same reply and failure count, so one row covers delete and
        // rename.
        for (const QString op : {QStringLiteral("DelCourseSrvMAC"), QStringLiteral("RenCourseSrvMAC")}) {
            if (!c.reply.isEmpty())
                server.setReplyDocument(op, c.reply);
            else
                server.setReplyDocument(op, "");
            // The failure count is 0 in the rows meant to reach the service.
            server.failOperation(op, c.failures);
        }
        EXPECT_EQ(base->deleteWebCourse(QStringLiteral("Chemistry")), c.expected) << c.name;
        EXPECT_EQ(base->renameWebCourse(QStringLiteral("Chemistry"), QStringLiteral("Chem")), c.expected) << c.name;
    }
}

// These calls answer without sending any request. Most return the name of the matching
// WebClickerAPI function or an empty, null or zero value, and none sets an error.
TEST_F(TallyoWebBaseCoursesTest, CloudOnlyOperationsAnswerAtOnce)
{
    // Cleared so the final check covers only the calls below.
    server.clearRequests();
    ErrResp resp;
    QJsonObject object{{"k", 1}};
    WebServerCourse course;
    EXPECT_EQ(base->createWebCourse(course, resp), QStringLiteral("WebClickerAPI::createCourse"));
    EXPECT_FALSE(base->searchInstitutions(object, QStringLiteral("x"), resp));
    // searchInstitutions returns false and leaves the object it was given unchanged.
    EXPECT_EQ(object, (QJsonObject{{"k", 1}}));
    EXPECT_EQ(base->getInstructorProfile(object, resp), QStringLiteral("WebClickerAPI::getInstructorProfile"));
    EXPECT_EQ(base->setInstructorProfile(object, resp), QStringLiteral("WebClickerAPI::setInstructorProfile"));
    EXPECT_EQ(base->passwordReset(object, resp), QStringLiteral("WebClickerAPI::passwordReset"));
    EXPECT_EQ(base->updatePassword(object, resp), QStringLiteral("WebClickerAPI::updatePassword"));
    EXPECT_TRUE(base->sendCorrectAnswer(QStringLiteral("A"), 1, QUuid(), nullptr, false).isEmpty());
    EXPECT_TRUE(base->sendDeleteQuestion(nullptr, resp).isEmpty());
    EXPECT_TRUE(base->sendDeleteSession(QUuid::createUuid(), resp).isEmpty());
    QStringList list;
    EXPECT_TRUE(base->askOneCourseRoster(QStringLiteral("x"), list, true, resp).isEmpty());
    EXPECT_FALSE(base->askRequestDeleteNimboCourse(QStringLiteral("x"), list, true, resp));
    EXPECT_EQ(base->getCourseRosterHttpTransport(), nullptr);
    EXPECT_EQ(base->getBaseFirmwareVersion(), 0u);
    EXPECT_FALSE(resp.bErr);
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
