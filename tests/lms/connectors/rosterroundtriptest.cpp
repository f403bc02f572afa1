// Every connector's roster file read back through the course roster reader.
#include "canvasfixture.h"
#include "d2lfixture.h"
#include "lmscoursefixture.h"
#include "lms/connectors/bbintegrator.h"
#include "lms/connectors/moodleintegrator.h"
#include "lms/connectors/sakaiintegrator.h"
#include "roster/lmsmanagement.h"
#include "support/lmspluginserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Student
{
    QString last;
    QString first;
    QString id;
};

// Names and IDs students can give themselves: commas, quotes, apostrophes,
// accents, a first name that reads like another student's ID, and a TAB.
const QList<Student> kStudents{
    {QStringLiteral("Lee, Jr"), QStringLiteral("Ann"), QStringLiteral("alee")},
    {QStringLiteral("O'Brien"), QStringLiteral("Zoë"), QStringLiteral("zobrien")},
    {QStringLiteral("Núñez"), QStringLiteral("Élise \"Lili\""), QStringLiteral("enunez")},
    {QStringLiteral("Smith"), QStringLiteral("x, alee"), QStringLiteral("bsmith")},
    {QStringLiteral("\"Doc\" Holl"), QStringLiteral("Jo"), QStringLiteral("j\"holl")},
    {QStringLiteral("Tab\tby"), QStringLiteral("Kim"), QStringLiteral("k,im")},
};

QStringList readBack(const QString &coursePath, unsigned int type)
{
    LMSManagement::updateLoanClickerStudentList(coursePath, type);
    QStringList students;
    for (const LMSEntry &entry : LMSManagement::getLoanClickerStudentsList())
        students << entry.surname + QLatin1Char('|') + entry.name + QLatin1Char('|') + entry.nickname;
    students.sort();
    return students;
}

QStringList expected(const std::function<QString(const Student &)> &line)
{
    QStringList students;
    for (const Student &student : kStudents)
        students << line(student);
    students.sort();
    return students;
}

QString plain(const Student &s)
{
    return s.last + QLatin1Char('|') + s.first + QLatin1Char('|') + s.id;
}

template <typename Connector>
QStringList pluginRoundTrip(unsigned int type)
{
    LmsCourseFixture course(type);
    LmsPluginServer server;
    EXPECT_TRUE(server.listen());
    server.addPasswordAccount(QStringLiteral("teacher"), QStringLiteral("pw"));
    QList<LmsRosterMember> members;
    for (const Student &student : kStudents) {
        LmsRosterMember member;
        member.lastname = student.last;
        member.firstname = student.first;
        member.emailid = student.id;
        member.id = student.id;
        members << member;
    }
    server.setRoster(QStringLiteral("C1"), members);
    Connector connector(course.window.get(), AdminWizardConfig(), 0);
    connector.m_lmsUrl = server.lmsAddress() + QLatin1Char('/');
    connector.m_userName = QStringLiteral("teacher");
    connector.m_password = QStringLiteral("pw");
    EXPECT_EQ(connector.downloadCourseRoster(course.coursePath, QStringLiteral("C1"), true), QString());
    return readBack(course.coursePath, type);
}

// The students' Canvas course, its roster downloaded into the course folder
// under their logins. Canvas names each student by the sorting name "Last,
// First"; with namesApart the user objects carry the two names beside it.
void downloadCanvasRoster(CanvasFixture &fixture, bool namesApart)
{
    fixture.config.canvasSaveStudentUsername = true;
    QJsonArray enrollments;
    qint64 canvasId = 500;
    for (const Student &student : kStudents) {
        QJsonObject enrollment = CanvasFixture::student(++canvasId, student.last + QStringLiteral(", ") + student.first,
                                                        QString(), student.id);
        if (namesApart) {
            QJsonObject user = enrollment.value(QStringLiteral("user")).toObject();
            user.insert(QStringLiteral("last_name"), student.last);
            user.insert(QStringLiteral("first_name"), student.first);
            enrollment.insert(QStringLiteral("user"), user);
        }
        enrollments.append(enrollment);
    }
    fixture.server.setCourseEnrollments(QStringLiteral("6606"), enrollments);
    auto canvas = fixture.connector();
    EXPECT_EQ(canvas->downloadCourseRoster(fixture.course.coursePath, QStringLiteral("6606"), true), QString());
}

} // namespace

TEST(RosterRoundTrip, PluginConnectors)
{
    // Blackboard's file is CSV with blanks after the commas: everything comes back.
    EXPECT_EQ(pluginRoundTrip<BBIntegrator>(3), expected(plain));
    // Moodle's file is split at TABs without quoting: a TAB comes back as a blank.
    EXPECT_EQ(pluginRoundTrip<MoodleIntegrator>(6), expected([](const Student &s) {
                  return plain({QString(s.last).replace(QLatin1Char('\t'), QLatin1Char(' ')), s.first, s.id});
              }));
    // Sakai joins the names in one cell split at its last comma: a first name's comma comes back as ";".
    EXPECT_EQ(pluginRoundTrip<SakaiIntegrator>(7), expected([](const Student &s) {
                  return plain({s.last, QString(s.first).replace(QLatin1Char(','), QLatin1Char(';')), s.id});
              }));
}

TEST(RosterRoundTrip, Desire2Learn)
{
    D2LFixture fixture;
    ASSERT_TRUE(fixture.listening);
    fixture.config.d2lSaveStudentUsername = true;
    const QList<QStringList> users{
        {"1001", "Ann Lee", "alee"},     {"1002", ",Ann O'Brien", "k,im"}, {"1003", "\"Lili\" Núñez", "x\"y"},
        {"1004", "Zoë Smith,Jr", "zoe"},
    };
    QJsonArray page;
    QStringList wanted;
    for (const QStringList &user : users) {
        page.append(D2LFixture::user(user.at(0), user.at(1), user.at(2)));
        QString first;
        QString last;
        D2LIntegrator::splitDisplayName(user.at(1), QString(), QString(), first, last);
        wanted << last.trimmed() + QLatin1Char('|') + first.trimmed() + QLatin1Char('|') + user.at(2);
    }
    wanted.sort();
    fixture.server.setClassList(QStringLiteral("6606"), page);
    auto d2l = fixture.connector();
    EXPECT_EQ(d2l->downloadCourseRoster(fixture.course.coursePath, QStringLiteral("6606"), true), QString());
    EXPECT_EQ(readBack(fixture.course.coursePath, 5), wanted);
}

TEST(RosterRoundTrip, Canvas)
{
    CanvasFixture fixture;
    ASSERT_TRUE(fixture.listening);
    downloadCanvasRoster(fixture, false);
    // Canvas gives one "Last, First" name, which the reader splits at its last comma.
    QStringList names;
    LMSManagement::updateLoanClickerStudentList(fixture.course.coursePath, 4);
    for (const LMSEntry &entry : LMSManagement::getLoanClickerStudentsList())
        names << entry.surname + QStringLiteral(", ") + entry.name + QLatin1Char('|') + entry.nickname;
    names.sort();
    EXPECT_EQ(names, expected([](const Student &s) { return s.last + QStringLiteral(", ") + s.first + '|' + s.id; }));
}

// Canvas's user object also carries the two names apart: each comes back in
// its own place, whichever holds a comma. The one "Last, First" cell cannot
// hold a comma of the first name, which comes back as ";".
TEST(RosterRoundTrip, CanvasNamesApart)
{
    CanvasFixture fixture;
    ASSERT_TRUE(fixture.listening);
    downloadCanvasRoster(fixture, true);
    const QStringList wanted = expected([](const Student &s) {
        return plain({s.last, QString(s.first).replace(QLatin1Char(','), QLatin1Char(';')), s.id});
    });
    EXPECT_EQ(readBack(fixture.course.coursePath, 4).join('\n').toStdString(), wanted.join('\n').toStdString());
}

TEST(RosterRegistrationSearch, LowerCaseRemotesReachTheRegistryInUpperCase)
{
    const QByteArray records = "[{\"studentId\":\"alee\",\"clickerId\":\" 1a2b3c4d \"},"
                               "{\"studentId\":\"alee\",\"clickerId\":\"0f0f0f0f-0000-4000-8000-00000000000a\"}]";
    {
        D2LFixture fixture;
        ASSERT_TRUE(fixture.listening);
        fixture.server.setClassList(QStringLiteral("6606"), {D2LFixture::user("1001", "Ann Lee", "alee")});
        fixture.server.setRegistrationRecords(records);
        auto d2l = fixture.connector();
        EXPECT_EQ(d2l->downloadCourseRoster(fixture.course.coursePath, QStringLiteral("6606"), true), QString());
        EXPECT_EQ(fixture.course.courseFile(QStringLiteral("SessionData/RemoteID.csv")),
                  QByteArray("\"#0F0F0F0F-0000-4000-8000-00000000000A\",\"1001\"\n\"#1A2B3C4D\",\"1001\"\n"));
    }
    {
        CanvasFixture fixture;
        ASSERT_TRUE(fixture.listening);
        fixture.server.setCourseEnrollments(QStringLiteral("6606"),
                                            {CanvasFixture::student(77, "Lee, Ann", "S1", "alee")});
        fixture.server.setRegistrationRecords(QByteArray(records).replace("alee", "77"));
        auto canvas = fixture.connector();
        EXPECT_EQ(canvas->downloadCourseRoster(fixture.course.coursePath, QStringLiteral("6606"), true), QString());
        EXPECT_EQ(fixture.course.courseFile(QStringLiteral("SessionData/RemoteID.csv")),
                  QByteArray("\"#0F0F0F0F-0000-4000-8000-00000000000A\",\"77\"\n\"#1A2B3C4D\",\"77\"\n"));
    }
}
