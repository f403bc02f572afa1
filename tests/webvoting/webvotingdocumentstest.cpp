/*
 * Tests the static helpers that build outgoing XML documents (WebVotingDocuments) and parse server
 * replies (WebVotingReplies). thirdQuestion() gives baseline poll parameters that single cases
 * then change. attributeOf() reads a value back through QXmlStreamReader, which shows that the
 * escaped output is well formed and decodes to the original text. The reply cases feed in valid,
 * deeply nested, truncated and non-XML text.
 */
#include "core/sessionsparameters.h"
#include "core/webservercourse.h"
#include "platform/base64.h"
#include "webvoting/registerinstrparameters.h"
#include "webvoting/webvotingdocuments.h"
#include "webvoting/webvotingreplies.h"

#include "livevotesession.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>

namespace {

// The chained assignments set five point fields to 1 in one line. Vote mode 102 maps to PollType
// 0, and m_voteSessionID 3 becomes the stop document's IdX.
SessionsParameters thirdQuestion()
{
    SessionsParameters parameters;
    parameters.m_baseSessionID = QStringLiteral("WS-7");
    parameters.m_voteSessionID = 3;
    parameters.m_questionName = QStringLiteral("Question 3");
    parameters.m_sessionPoints = parameters.m_partReq = parameters.m_perfPoints = 1;
    parameters.m_correctPoints = parameters.m_partPoints = 1;
    parameters.m_capPoints = -1;
    parameters.m_timerMode = QStringLiteral("Up");
    parameters.m_timerValue = 0;
    parameters.m_voteMode = 102;
    return parameters;
}

// Returns the named attribute of the first element with that name, or an empty string if that
// element lacks the attribute. It returns "<missing>" only when no such element exists, and then
// also fails the test if the parser stopped on an error.
QString attributeOf(const std::string &document, const QString &element, const QString &name)
{
    QXmlStreamReader reader(QByteArray::fromStdString(document));
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            return reader.attributes().value(name).toString();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return QStringLiteral("<missing>");
}

} // namespace

TEST(WebVotingDocuments, PollTypeOfEveryVoteMode)
{
    // Only 103, 104 and 107 give a nonzero type. Every other mode, including 0 and negative
    // values, gives 0.
    const struct { int mode; int type; } cases[] = {
        {102, 0}, {103, 2}, {104, 1}, {105, 0}, {106, 0}, {107, 3}, {101, 0}, {108, 0}, {0, 0}, {-5, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(WebVotingDocuments::pollType(c.mode), c.type) << c.mode;
}

TEST(WebVotingDocuments, TimerValueIsMinutesAndSeconds)
{
    // Seconds become zero-padded minutes and seconds with no hour field, so 90 gives "01:30" and
    // 6000 gives "100:00".
    const struct { int seconds; const char *text; } cases[] = {
        {90, "01:30"}, {0, "00:00"}, {6000, "100:00"}, {59, "00:59"}, {61, "01:01"}, {600, "10:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(WebVotingDocuments::timerValue(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(WebVotingDocuments, ValuesEscapeAmpersandLessThanAndQuoteOnly)
{
    // Only &, < and " become entities. The > sign, the apostrophe, tab, spaces and non-ASCII text
    // stay as they are, while the BEL control character is dropped. The result is a std::string of
    // UTF-8 bytes.
    const struct { const char *value; const char *written; } cases[] = {
        {"Physics 101", "Physics 101"},
        {"A & B", "A &amp; B"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"a<b>c", "a&lt;b>c"},
        {" spaced ", " spaced "},
        {"it's", "it's"},
        {"Café", "Café"},
        {"tab\there", "tab\there"},
        {"bell\x07", "bell"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WebVotingDocuments::attributeValue(QString::fromUtf8(c.value)), std::string(c.written)) << c.value;
}

TEST(WebVotingDocuments, SessionDocumentNamesTheCourse)
{
    WebServerCourse course(QStringLiteral("Chem \"A\" & B"), QStringLiteral("2026-01-01"), QStringLiteral("2026-06-30"),
                           QStringLiteral("State U"), QStringLiteral("12345"), true, true, 1, QStringLiteral("A"),
                           QStringLiteral("A"));
    // The expected string shows six attributes, with Enabled written as "True". The other
    // constructor arguments do not appear in this document.
    const std::string document = WebVotingDocuments::sessionDocument(course);
    EXPECT_EQ(document, "<Session><Cd CourseName=\"Chem &quot;A&quot; &amp; B\" StartTime=\"2026-01-01\" "
                        "EndTime=\"2026-06-30\" UnivName=\"State U\" Zip=\"12345\" Enabled=\"True\"/></Session>");
    // Parsing the attribute back gives the original name, so the escaping reverses exactly.
    EXPECT_EQ(attributeOf(document, "Cd", "CourseName"), course.m_name);
}

TEST(WebVotingDocuments, PollStartDocumentOfTheThirdQuestion)
{
    LiveVoteSession session;
    // Base index 1 is mapped to question number 3. pollStartDocument takes IdX from this mapping
    // in the session.
    session->setBaseQuestionNumber(3, 1);
    const std::string document = WebVotingDocuments::pollStartDocument(session.get(), 1, thirdQuestion());
    // QuestionText and CorrectChoice are a single space each, and AnonPoll is upper-case FALSE.
    EXPECT_EQ(document,
              "<Session ID=\"WS-7\"><Poll IdX=\"3\" QuestionName=\"Question 3\" SessionPoints=\"1\" PartReq=\"1\" "
              "PerfPoints=\"1\" CorrectPoints=\"1\" PartPoints=\"1\" CapPoints=\"-1\" TimerMode=\"Up\" "
              "TimerVal=\"00:00\" AnonPoll=\"FALSE\" QuestionText=\" \" CorrectChoice=\" \" PollType=\"0\"/></Session>");
}

TEST(WebVotingDocuments, PollStartAttributesFollowTheParameters)
{
    LiveVoteSession session;
    session->setBaseQuestionNumber(4, 2);
    // The session maps base 2 to question 4 while the parameters still say 3. IdX follows the
    // session, and an unmapped base such as 9 gives -1.
    const struct {
        int mode;
        bool anonymous;
        const char *timerMode;
        int seconds;
        int baseIdx;
        const char *pollType, *anon, *timerVal, *idx;
    } cases[] = {
        {103, true, "Down", 90, 2, "2", "TRUE", "01:30", "4"},
        {102, false, "Up", 0, 2, "0", "FALSE", "00:00", "4"},
        {107, false, "Down", 6000, 2, "3", "FALSE", "100:00", "4"},
        {105, false, "Up", 0, 2, "0", "FALSE", "00:00", "4"},
        {104, false, "Up", 0, 9, "1", "FALSE", "00:00", "-1"},   // no number for that base
    };
    for (const auto &c : cases) {
        // Each case starts again from the baseline, so one case's changes never leak into the
        // next.
        SessionsParameters parameters = thirdQuestion();
        parameters.m_voteMode = c.mode;
        parameters.m_anonymous = c.anonymous;
        parameters.m_timerMode = QString::fromLatin1(c.timerMode);
        parameters.m_timerValue = c.seconds;
        const std::string document = WebVotingDocuments::pollStartDocument(session.get(), c.baseIdx, parameters);
        EXPECT_EQ(attributeOf(document, "Poll", "PollType"), QLatin1String(c.pollType)) << c.mode;
        EXPECT_EQ(attributeOf(document, "Poll", "AnonPoll"), QLatin1String(c.anon)) << c.mode;
        EXPECT_EQ(attributeOf(document, "Poll", "TimerMode"), QLatin1String(c.timerMode)) << c.mode;
        EXPECT_EQ(attributeOf(document, "Poll", "TimerVal"), QLatin1String(c.timerVal)) << c.mode;
        EXPECT_EQ(attributeOf(document, "Poll", "IdX"), QLatin1String(c.idx)) << c.mode;
    }
}

TEST(WebVotingDocuments, PollStopDocumentHoldsOnlySessionAndQuestion)
{
    // Unlike the start document, this one takes IdX straight from m_voteSessionID and needs no
    // session.
    EXPECT_EQ(WebVotingDocuments::pollStopDocument(thirdQuestion()), "<Session ID=\"WS-7\"><Poll IdX=\"3\"/></Session>");
}

TEST(WebVotingDocuments, RegistrationDocumentPutsLastNameBeforeMiddleName)
{
    // Here Cd sits inside InstHdr and carries a Remote attribute that the session document lacks.
    // InstHdr writes LastName before MiddleName.
    RegisterInstrParameters parameters;
    parameters.m_firstName = QStringLiteral("Ada");
    parameters.m_middleName = QStringLiteral("K");
    parameters.m_lastName = QStringLiteral("O\"Neil & Co");
    parameters.m_courseName = QStringLiteral("Bio <1>");
    parameters.m_startTime = parameters.m_endTime = QStringLiteral("000000");
    parameters.m_univName = QStringLiteral("State U");
    parameters.m_zip = QStringLiteral("12345");
    parameters.m_enabled = QStringLiteral("True");
    parameters.m_remote = QStringLiteral("False");
    const std::string document = WebVotingDocuments::registrationDocument(parameters);
    EXPECT_EQ(document, "<InstCourseDetails><InstHdr FirstName=\"Ada\" LastName=\"O&quot;Neil &amp; Co\" "
                        "MiddleName=\"K\"><Cd CourseName=\"Bio &lt;1>\" StartTime=\"000000\" EndTime=\"000000\" "
                        "UnivName=\"State U\" Zip=\"12345\" Enabled=\"True\" Remote=\"False\"/></InstHdr>"
                        "</InstCourseDetails>");
    EXPECT_EQ(attributeOf(document, "InstHdr", "LastName"), parameters.m_lastName);
    EXPECT_EQ(attributeOf(document, "Cd", "CourseName"), parameters.m_courseName);
}

TEST(WebVotingDocuments, FieldsAreStandardBase64OfTheUtf8Text)
{
    // Standard alphabet with "=" padding. Empty input gives empty output, and non-ASCII UTF-8 text
    // survives a decode.
    EXPECT_EQ(WebVotingDocuments::encodeField("WS-7"), "V1MtNw==");
    EXPECT_EQ(WebVotingDocuments::encodeField(""), "");
    EXPECT_EQ(base64_decode(WebVotingDocuments::encodeField("Café & co")), "Café & co");
}

TEST(WebVotingReplies, VotesAreEveryPollElementAtAnyDepth)
{
    // Every element named exactly "Poll" counts at any depth, while lower-case "poll" does not. A
    // non-numeric IdX reads as 0 and entities are decoded. A truncated document keeps the votes
    // read before the error, and non-XML or empty text gives none.
    const struct { const char *reply; int count; int firstIdx; const char *firstVote; } cases[] = {
        {"<Votes><Poll IdX=\"2\" Vote=\"A\" StudentID=\"s1\"/><Poll IdX=\"2\" Vote=\"B\" StudentID=\"s2\"/></Votes>", 2, 2, "A"},
        {"<a><b><c><Poll IdX=\"5\" Vote=\"x\" StudentID=\"s\"/></c></b></a>", 1, 5, "x"},
        {"<Poll IdX=\"1\" Vote=\"&amp;\" StudentID=\"s\"/>", 1, 1, "&"},
        {"<Votes><poll IdX=\"1\" Vote=\"A\" StudentID=\"s\"/></Votes>", 0, 0, ""},
        {"<Votes><Poll IdX=\"two\" Vote=\"A\" StudentID=\"s\"/></Votes>", 1, 0, "A"},
        {"<Votes><Poll IdX=\"3\" Vote=\"A\" StudentID=\"s\"/><Poll", 1, 3, "A"},   // read up to the error
        {"Network error", 0, 0, ""},
        {"", 0, 0, ""},
    };
    for (const auto &c : cases) {
        const QList<WebVotingReplies::Vote> votes = WebVotingReplies::votes(c.reply);
        ASSERT_EQ(votes.size(), c.count) << c.reply;
        // With no votes there is no first element to check.
        if (c.count == 0)
            continue;
        EXPECT_EQ(votes.first().questionNumber, c.firstIdx) << c.reply;
        EXPECT_EQ(votes.first().answer, QString::fromUtf8(c.firstVote)) << c.reply;
    }
}

TEST(WebVotingReplies, SessionIdIsTheLastSessionElements)
{
    // When several Session elements appear, the last one's ID wins. A missing ID or a non-XML
    // reply gives an empty string.
    EXPECT_EQ(WebVotingReplies::sessionId("<r><Session ID=\"one\"/><Session ID=\"two\"/></r>"), QStringLiteral("two"));
    EXPECT_EQ(WebVotingReplies::sessionId("<Session/>"), QString());
    EXPECT_EQ(WebVotingReplies::sessionId("Exception thrown"), QString());
}

TEST(WebVotingReplies, RegistrationSucceedsOnAnElementNamedSuccess)
{
    // Any element named Success counts at any depth, whatever its attributes or content. The word
    // "Success" as text does not count.
    EXPECT_TRUE(WebVotingReplies::registrationSucceeded("<a><b><Success/></b></a>"));
    EXPECT_TRUE(WebVotingReplies::registrationSucceeded("<Success Code=\"x\">no</Success>"));
    EXPECT_FALSE(WebVotingReplies::registrationSucceeded("<Result>Success</Result>"));
    EXPECT_FALSE(WebVotingReplies::registrationSucceeded(""));
}

TEST(WebVotingReplies, ChangesAreAcceptedOnlyByAnEmptyReply)
{
    // Only an exactly empty reply means success, so even a single space is a failure.
    EXPECT_TRUE(WebVotingReplies::changeAccepted(""));
    EXPECT_FALSE(WebVotingReplies::changeAccepted(" "));
    EXPECT_FALSE(WebVotingReplies::changeAccepted("Course not found"));
}

TEST(WebVotingReplies, CoursesInstructorsUniversitiesAndStudents)
{
    QStringList names;
    // Each Cd element becomes one course, and attributes it lacks become empty strings. The
    // out-list receives the InstHdr names in first, middle, last order.
    const CourseList courses = WebVotingReplies::courses(
        "<InstHdr FirstName=\"Ada\" MiddleName=\"K\" LastName=\"Lovelace\"><Cd CourseName=\"Bio\" StartTime=\"s\" "
        "EndTime=\"e\" UnivName=\"U\" Zip=\"z\"/><Cd CourseName=\"Chem\"/></InstHdr>",
        &names);
    ASSERT_EQ(courses.size(), 2);
    EXPECT_EQ(courses[0].m_name, QStringLiteral("Bio"));
    EXPECT_EQ(courses[0].m_univName, QStringLiteral("U"));
    EXPECT_EQ(courses[0].m_zip, QStringLiteral("z"));
    EXPECT_EQ(courses[1].m_zip, QString());
    EXPECT_EQ(names, (QStringList{"Ada", "K", "Lovelace"}));
    // universities takes UnivName from each U element, and registeredStudents reads each S
    // element's attributes.
    EXPECT_EQ(WebVotingReplies::universities("<x><U UnivName=\"A\"/><U UnivName=\"B\"/></x>"), (QStringList{"A", "B"}));
    const auto students = WebVotingReplies::registeredStudents(
        "<S StudentId=\"7\" FirstName=\"F\" LastName=\"L\" MiddleName=\"M\" WebClickerId=\"W\"/>");
    ASSERT_EQ(students.size(), 1);
    EXPECT_EQ(students[0].studentId, QStringLiteral("7"));
    EXPECT_EQ(students[0].webClickerId, QStringLiteral("W"));
}
