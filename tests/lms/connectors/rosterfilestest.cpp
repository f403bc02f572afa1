/*
 * Feeds hand-built roster XML replies to the Moodle, Sakai and Blackboard connectors'
 * formatCourseRoster and checks what each produces: student lines, the internal ID map, clicker
 * registrations and the static GradebookWindow ID maps. Two helpers build each reply: member gives
 * one self-closing m element, and rosterOf wraps such elements in a roster element. The
 * GradebookWindow maps are static and shared between calls, so later expectations depend on what
 * earlier formatCourseRoster calls left in them.
 */
#include "lmscoursefixture.h"
#include "lms/connectors/bbintegrator.h"
#include "lms/connectors/moodleintegrator.h"
#include "lms/connectors/sakaiintegrator.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {
// The attributes are pasted in as written, so callers supply their own quoting.
QString member(const QString &attributes)
{
    return QStringLiteral("<m ") + attributes + QStringLiteral("/>");
}

QString rosterOf(const QStringList &members)
{
    return QStringLiteral("\n <roster>\n  ") + members.join(QStringLiteral("\n  ")) + QStringLiteral("\n </roster>\n");
}
} // namespace

TEST(RosterFiles, StudentsKeysAndRegistrations)
{
    LmsCourseFixture course(6);
    const QString reply = rosterOf({
        member("lastname=\"Doe\" firstname=\"Ann\" emailid=\"b@x.edu\" id=\"1\" clickerid=\" ,1a2b3c8d , 22222200,\""),
        member("userType=\" s \" lastname=\"Lee\" firstname=\"Kim\" emailid=\"B@x.edu\" id=\"2\" clickerid=\"22222200\""),
        member("userType=\"I\" lastname=\"Prof\" emailid=\"p@x.edu\" id=\"3\" clickerid=\"33333300\""),
        member("userType=\"SI\" lastname=\"TA\" emailid=\"ta@x.edu\" id=\"4\""),
        member("lastname=\"X:first:Y\" firstname=\"Q\" emailid=\"b@x.edu\" id=\"5\""),
        member("lastname=\"NoMail1\" id=\"6\""),
        member("lastname=\"NoMail2\" id=\"7\""),
        member("lastname=\"Tab\tComma,\" firstname=\"Z\" emailid=\"c@x.edu\" id=\"8\""),
    });

    MoodleIntegrator moodle(course.window.get(), AdminWizardConfig(), 0);
    QSignalSpy received(&moodle, &LMSIntegrator::on_receivedRosterData);
    QSignalSpy processed(&moodle, &LMSIntegrator::on_processedStudentRoster);
    QMap<QString, QStringList> internal{{"kept", {"0"}}};
    const QMap<QString, QString> lines = moodle.formatCourseRoster(reply, internal);
    // The received signal fires once, with the count of all eight m elements.
    EXPECT_EQ(received.size(), 1);
    EXPECT_EQ(received.value(0).value(0).toString(), QStringLiteral("8"));
    // The processed signal fires once per member, instructors included.
    ASSERT_EQ(processed.size(), 8);
    EXPECT_EQ(processed.last(), (QList<QVariant>{"1", "1", "8", "8"}));
    EXPECT_EQ(lines, (QMap<QString, QString>{{"", "\t NoMail2\t "},
                                             {"B@x.edu", "Kim\t Lee\t B@x.edu"},
                                             // Names come back as given: a placeholder in a name stays,
                                             // a TAB cannot be told from the separator and becomes a blank.
                                             {"b@x.edu", "Q\t X:first:Y\t b@x.edu"},
                                             {"c@x.edu", "Z\t Tab Comma,\t c@x.edu"}}));
    EXPECT_EQ(internal, (QMap<QString, QStringList>{{"kept", {"0"}}, {"b@x.edu", {"5"}}, {"", {"7"}},
                                                    {"c@x.edu", {"8"}}}));
    // Ann's clickerid is split at commas, trimmed and stripped of empty items, leaving 1a2b3c8d
    // and 22222200. Both are upper-cased, and 22222200 ends with Kim, who comes later. The
    // instructor's 33333300 is never registered.
    EXPECT_EQ(moodle.clickerRegistrationMap,
              (QMap<QString, QString>{{"1A2B3C8D", "b@x.edu"}, {"22222200", "B@x.edu"}}));
    EXPECT_EQ(GradebookWindow::studentOfficialIDToInternalIDMap,
              (QMap<QString, QString>{{"b@x.edu", "5"}, {"", "7"}, {"c@x.edu", "8"}}));
    EXPECT_EQ(GradebookWindow::studentInternalIDToOfficialIDMap,
              (QMap<QString, QString>{{"1", "b@x.edu"}, {"2", "b@x.edu"}, {"5", "b@x.edu"}, {"6", ""}, {"7", ""},
                                      {"8", "c@x.edu"}}));

    SakaiIntegrator sakai(course.window.get(), AdminWizardConfig(), 0);
    QMap<QString, QStringList> none;
    // Sakai writes the e-mail, then "Last,First" quoted in one cell.
    EXPECT_EQ(sakai.formatCourseRoster(rosterOf({member("lastname=\"Doe\" firstname=\"Ann\" emailid=\"a@x\" id=\"9\"")}),
                                       none),
              (QMap<QString, QString>{{"a@x", "a@x,\"Doe,Ann\""}}));

    BBIntegrator bb(course.window.get(), AdminWizardConfig(), 0);
    // This entry is seeded so the last expectation can show that Blackboard leaves the static map
    // as it was.
    GradebookWindow::studentOfficialIDToInternalIDMap = {{"keep", "me"}};
    QMap<QString, QStringList> untouched;
    // Blackboard keys by id rather than e-mail and writes "Last, First, id". It also skips an
    // instructor marked with a lower-case i.
    EXPECT_EQ(bb.formatCourseRoster(rosterOf({member("lastname=\"Doe\" firstname=\"Ann\" emailid=\"a@x\" id=\"adoe\" "
                                                     "clickerid=\"1a2b3c8d\""),
                                              member("userType=\"i\" id=\"t\"")}),
                                    untouched),
              (QMap<QString, QString>{{"adoe", "Doe, Ann, adoe"}}));
    EXPECT_TRUE(untouched.isEmpty());
    EXPECT_EQ(bb.clickerRegistrationMap, (QMap<QString, QString>{{"1A2B3C8D", "adoe"}}));
    EXPECT_EQ(GradebookWindow::studentOfficialIDToInternalIDMap, (QMap<QString, QString>{{"keep", "me"}}));
}

TEST(RosterFiles, RepliesWithoutStudents)
{
    LmsCourseFixture course(6);
    // This entry is seeded so each pass can show the map cleared even when no student is read.
    GradebookWindow::studentOfficialIDToInternalIDMap = {{"a", "1"}};
    MoodleIntegrator moodle(course.window.get(), AdminWizardConfig(), 0);
    // An empty text, non-XML, XML cut off after one complete member, and an empty roster all count
    // as zero members.
    for (const char *reply : {"", "not xml", "<roster><m id=\"1\" emailid=\"a\"/><m id=", "<roster/>"}) {
        QSignalSpy received(&moodle, &LMSIntegrator::on_receivedRosterData);
        QSignalSpy processed(&moodle, &LMSIntegrator::on_processedStudentRoster);
        QMap<QString, QStringList> internal;
        EXPECT_TRUE(moodle.formatCourseRoster(QString::fromUtf8(reply), internal).isEmpty()) << reply;
        EXPECT_EQ(received.value(0).value(0).toString(), QStringLiteral("0")) << reply;
        EXPECT_TRUE(processed.isEmpty()) << reply;
        EXPECT_TRUE(GradebookWindow::studentOfficialIDToInternalIDMap.isEmpty()) << reply;
    }
    QSignalSpy processed(&moodle, &LMSIntegrator::on_processedStudentRoster);
    QMap<QString, QStringList> internal;
    // With only instructors, processed still fires once for each of the two members, but no line
    // comes out.
    EXPECT_TRUE(moodle.formatCourseRoster(rosterOf({member("userType=\"I\""), member("userType=\"T\"")}), internal)
                    .isEmpty());
    EXPECT_EQ(processed.size(), 2);
}
