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
