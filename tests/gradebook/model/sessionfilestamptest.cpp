#include "gradebook/model/clssession.h"
#include "gradebook/model/sessionfilestamp.h"
#include "gradebook/model/sessionvoters.h"
#include "sessionfiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace {

const QString kName = QStringLiteral("L1309231102.xml");

QString question(const char *answer, const char *id)
{
    return QStringLiteral("<p idx=\"1\" qType=\"MC\" cans=\"A\" anspt=\"2\" anypt=\"1\" resp_a=\"1||3.00\" "
                          "resp_b=\"1||1.00\"><v id=\"%2\" ans=\"%1\"/></p>")
        .arg(QString::fromLatin1(answer), QString::fromLatin1(id));
}

// Rewrites the file in place, as another program would, keeping its size.
void rewriteInPlace(const QString &path, const QByteArray &from, const QByteArray &to)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes.replace(from, to);
    file.seek(0);
    file.write(bytes);
}

} // namespace

TEST(SessionFileStampTest, TellsVersionsOfAFileApart)
{
    CourseFolder course;
    const QString path = course.write(kName, QStringLiteral("ssnn=\"Week 3\""), question("A", "#1"));
    const SessionFileStamp first = SessionFileStamp::of(path);
    EXPECT_TRUE(first.isValid());
    EXPECT_EQ(SessionFileStamp::of(path), first);
    rewriteInPlace(path, "\" ans=\"A\"/>", "\" ans=\"B\"/>");
    EXPECT_NE(SessionFileStamp::of(path), first);
    EXPECT_FALSE(SessionFileStamp::of(course.path(QStringLiteral("none.xml"))).isValid());
    EXPECT_FALSE(SessionFileStamp::of(course.sessionData()).isValid());
}

// Figures kept for an unchanged file must never hide a change, even one that
// keeps the file's size.
TEST(SessionFileStampTest, ScoringReadsAChangedFileAgain)
{
    CourseFolder course;
    const QString path = course.write(kName, QStringLiteral("ssnn=\"Week 3\""), question("A", "#1"));
    clsSession session(1, path, course.course(), kName);
    EXPECT_DOUBLE_EQ(session.getParticipant_Score(QStringLiteral("#1")), 3.0);
    rewriteInPlace(path, "\" ans=\"A\"/>", "\" ans=\"B\"/>");
    double performance = 0.0;
    double participation = 0.0;
    session.getSessionAverage(performance, participation);
    EXPECT_DOUBLE_EQ(session.getParticipant_Score(QStringLiteral("#1")), 1.0);

    // An edit through the session replaces the file: scored again too.
    EXPECT_TRUE(session.setCorrectAnswer(1, {{QStringLiteral("B"), -1.0}}, true));
    EXPECT_DOUBLE_EQ(session.getParticipant_Score(QStringLiteral("#1")), 3.0);
}

TEST(SessionFileStampTest, VotersOfACourseFollowItsFiles)
{
    CourseFolder course;
    course.write(QStringLiteral("L1309231102.xml"), QStringLiteral("ssnn=\"Week 3\""), question("A", "#1"));
    const QString newer =
        course.write(QStringLiteral("L1309301102.xml"), QStringLiteral("ssnn=\"\""), question("A", "#2"));
    course.write(QStringLiteral("xL1309281102.xml"), QStringLiteral("ssnn=\"Gone\""), question("A", "#3"));
    QList<SessionVoters::Session> sessions = SessionVoters::forCourse(course.course());
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(sessions.at(0).voters, QSet<QString>({QStringLiteral("#00000002")}));
    EXPECT_EQ(sessions.at(1).name(), QStringLiteral("Week 3"));
    // Reading the voters leaves the files as they are; a blank name gets the
    // default the scoring gives it only when it is asked for.
    EXPECT_TRUE(course.read(QStringLiteral("L1309301102.xml")).contains("ssnn=\"\""));
    EXPECT_EQ(sessions.at(0).name(), QStringLiteral("Session 3"));
    QStringList voted;
    EXPECT_FALSE(sessions.at(1).votedWithSeveral({QStringLiteral("1"), QStringLiteral("2")}, voted));
    EXPECT_EQ(voted, QStringList({QStringLiteral("1")}));

    // A file changed since it was scored is read again.
    rewriteInPlace(newer, "id=\"#2\"", "id=\"#4\"");
    sessions = SessionVoters::forCourse(course.course());
    EXPECT_EQ(sessions.at(0).voters, QSet<QString>({QStringLiteral("#00000004")}));
}

// The course-wide check reads only the voters of files it has not seen
// scored: it must find exactly the voters the scoring finds in the same file.
TEST(SessionFileStampTest, VotersReadAloneMatchTheScoring)
{
    const struct
    {
        const char *what;
        const char *body;
    } cases[] = {
        {"plain and padded ids", "<p idx=\"1\" qType=\"MC\"><v id=\"#1\" ans=\"A\"/><v id=\" 12 \" ans=\"\"/></p>"},
        {"blank ids", "<p idx=\"1\" qType=\"MC\"><v id=\"  \" ans=\"A\"/><v ans=\"B\"/><v id=\"#3\"/></p>"},
        {"deleted question", "<p idx=\"1\" isDel=\"Y\"><v id=\"7\" ans=\"A\"/></p><p idx=\"2\"><v id=\"8\"/></p>"},
        {"votes below a question's children", "<p idx=\"1\"><x><v id=\"9\" ans=\"A\"/></x></p>"},
        {"votes outside questions", "<v id=\"10\"/><q><v id=\"11\"/></q><p idx=\"1\"><v id=\"12\"/></p>"},
        {"nested question", "<p idx=\"1\"><p idx=\"2\"><v id=\"13\"/></p><v id=\"14\"/></p><v id=\"15\"/>"},
        {"escaped id", "<p idx=\"1\"><v id=\"&#x23;16\"/></p>"},
        {"stops at a fault", "<p idx=\"1\"><v id=\"17\"/></p><p idx=\"2\"><v id=\"18\"/><v id=\"19\" </p>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CourseFolder course;
        const QString path = course.write(kName, QStringLiteral("ssnn=\"Week 3\""), QString::fromUtf8(c.body));
        const QList<SessionVoters::Session> sessions = SessionVoters::forCourse(course.course());
        ASSERT_EQ(sessions.size(), 1);
        clsSession scored(1, path, course.course(), kName);
        QSet<QString> expected;
        for (auto it = scored.sessionClickers.cbegin(); it != scored.sessionClickers.cend(); ++it)
            expected.insert(it.key());
        EXPECT_EQ(sessions.at(0).voters, expected);
    }
}

// A file that cannot be read has no voters and fails nothing else.
TEST(SessionFileStampTest, UnreadableFileHasNoVoters)
{
    CourseFolder course;
    const QString path = course.write(kName, QStringLiteral("ssnn=\"Week 3\""), question("A", "#1"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    const QList<SessionVoters::Session> sessions = SessionVoters::forCourse(course.course());
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_TRUE(sessions.at(0).voters.isEmpty());
}
