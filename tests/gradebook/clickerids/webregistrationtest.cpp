/*
 * Tests the web registration dialog, which matches an online registration (remote ID, registration
 * ID, surname, first name) against the course roster. SetUp makes a temporary course with LMS type
 * 1, whose roster is roster.txt with "surname, first, ID" lines. loadRoster fills the roster table
 * and makes the suggested student current. displayWebRegistrationUI opens its dialogs in turn.
 * DialogAnswerer presses the queued buttons in order and records each dialog's text, so the tests
 * can check how many dialogs opened and what they said.
 */
#include "gradebook/clickerids/webregistration.h"
#include "roster/lmsmanagement.h"
#include "settings/tallyosettings.h"
#include "support/dialoganswerer.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <QTranslator>

namespace {

// A row with no item yields an empty string, so the list keeps one entry per row and counts stay
// exact.
QStringList rows(const QTableWidget *table)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, 0) ? table->item(row, 0)->text() : QString());
    return texts;
}

// Returns an empty string when nothing is current, so a comparison fails rather than crashing.
QString current(const QTableWidget *table)
{
    return table->currentItem() ? table->currentItem()->text() : QString();
}

} // namespace

class WebRegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(coursePath());
        settings.setCurrentCoursePath(coursePath());
        settings.setLMS(1);
    }

    QString coursePath() const { return folder.filePath(QStringLiteral("Classes/Bio")); }
    void writeRoster(const QByteArray &lines) { folder.writeFile(QStringLiteral("Classes/Bio/roster.txt"), lines); }

    TempWorkingFolder folder;
    TallyoSettings settings;
    // Members are built in declaration order, so settings exist before the dialog that is handed a
    // pointer to them.
    WebRegistration dialog{&settings, nullptr};
};

// The three groups of the roster fill and the suggestion they give.
TEST_F(WebRegistrationTest, RosterGroupsGiveTheSuggestion)
{
    // "Smith, ann" and "Lee, Ann" differ only by case, and two students share the surname Lee, so
    // one roster covers every group.
    writeRoster("Smith, ann, S7\nLee, Bob, S2\nCole, Cid, S5\nLee, Ann, S3\nAdams, Amy, S1\n");
    struct Case
    {
        QString first;
        QString last;
        QString suggestion;
    };
    // Each case gives the first and last name passed to loadRoster and the row expected to be
    // current, shown as "First Last (ID)".
    const QList<Case> cases = {
        {"Ann", "Lee", "Ann Lee (S3)"},   // first name and surname: listed once, in group 1
        {"ANN", "Nobody", "Ann Lee (S3)"}, // case is ignored; plain text order puts "Ann" before "ann"
        {"Zed", "cole", "Cid Cole (S5)"}, // surname only: the first surname match in surname order
        {"Zed", "Zulu", "Amy Adams (S1)"}, // no match: the first student in surname order
    };
    for (const Case &c : cases) {
        // Each call reloads the whole roster, so all five students are listed every time,
        // whichever group they fall in.
        EXPECT_TRUE(dialog.loadRoster(c.first, c.last));
        QStringList listed = rows(dialog.rosterTable());
        EXPECT_EQ(listed.size(), 5) << c.first.toStdString();
        // removeDuplicates returns how many entries it dropped; 0 means no student appears twice.
        EXPECT_EQ(listed.removeDuplicates(), 0);
        EXPECT_EQ(current(dialog.rosterTable()), c.suggestion) << c.first.toStdString() << ' ' << c.last.toStdString();
    }
}

TEST_F(WebRegistrationTest, AcceptTakesTheRosterStudentAsTheRosterHasIt)
{
    // The ID "St3" differs from the registration ID "X9", so the match is seen to take the
    // roster's ID.
    writeRoster("Lee, Ann, St3\nRoe, Ray, S4\n");
    DialogAnswerer answerer;
    answerer.answer(QStringLiteral("Accept"));
    dialog.displayWebRegistrationUI(QStringLiteral("0a1b2c3d"), QStringLiteral("X9"), QStringLiteral("Lee"),
                                    QStringLiteral("Ann"));
    EXPECT_EQ(answerer.answeredCount(), 1);
    EXPECT_TRUE(dialog.studentMatched);
    EXPECT_EQ(dialog.matchedStudentID, QStringLiteral("St3"));
    EXPECT_EQ(dialog.remoteID, QStringLiteral("0a1b2c3d"));
    EXPECT_TRUE(dialog.textLabel()->text().contains(QStringLiteral("#0a1b2c3d was registered online")));
    // After Accept the registration table is left empty.
    EXPECT_EQ(dialog.registrationTable()->rowCount(), 0);

    // Ignore leaves the earlier match's student ID but no match.
    answerer.answer(QStringLiteral("Ignore"));
    dialog.displayWebRegistrationUI(QStringLiteral("11111111"), QStringLiteral("X1"), QStringLiteral("Roe"),
                                    QStringLiteral("Ray"));
    EXPECT_FALSE(dialog.studentMatched);
    EXPECT_EQ(rows(dialog.registrationTable()), QStringList{"Ray Roe (X1)"});
}

TEST_F(WebRegistrationTest, TheRegistrationMessageFollowsTheLanguage)
{
    writeRoster("Lee, Ann, St3\n");
    QTranslator portuguese;
    // ASSERT stops the test if the resource is missing, so no translator is left installed.
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    DialogAnswerer answerer;
    answerer.answer(QStringLiteral("Ignore"));
    dialog.displayWebRegistrationUI(QStringLiteral("0a1b2c3d"), QStringLiteral("X9"), QStringLiteral("Lee"),
                                    QStringLiteral("Ann"));
    // The translator is removed before the check, so later tests see English text whether this one
    // passes or fails.
    QCoreApplication::removeTranslator(&portuguese);
    EXPECT_TRUE(dialog.textLabel()->text().startsWith(QStringLiteral("O controle ou ID NIMBO #0a1b2c3d foi registrado")))
        << dialog.textLabel()->text().toStdString();
}

// No roster file is written here, so only the synchronize dialog opens, with no missing-file
// warning, and the roster table stays empty.
TEST_F(WebRegistrationTest, GeneralCourseWithoutItsRosterShowsNoMessage)
{
    DialogAnswerer answerer;
    answerer.answer(QStringLiteral("Cancel"));
    dialog.displayWebRegistrationUI(QStringLiteral("11111111"), QStringLiteral("X1"), QStringLiteral("Lee"),
                                    QStringLiteral("Ann"));
    EXPECT_EQ(answerer.answeredCount(), 1);
    EXPECT_EQ(answerer.seenTexts(), QStringList{"Synchronize Web Registrations"});
    EXPECT_EQ(dialog.rosterTable()->rowCount(), 0);
}

// Every other LMS type names its own roster file, and the rows of the
// previous course's roster are gone, so Accept cannot pick one of them.
TEST_F(WebRegistrationTest, OtherLmsCourseWithoutItsRosterFileSaysWhichFileIsMissing)
{
    // Each pass first loads roster.txt under type 1 so the table holds a row, then switches type.
    // The first dialog is the missing-file warning, answered with Ok. The second is the
    // synchronize dialog, answered with Accept, which then has no row to pick.
    for (unsigned int type = 2; type <= 7; ++type) {
        settings.setLMS(1);
        writeRoster("Lee, Ann, S3\n");
        ASSERT_TRUE(dialog.loadRoster(QStringLiteral("Ann"), QStringLiteral("Lee")));
        ASSERT_EQ(dialog.rosterTable()->rowCount(), 1);

        settings.setLMS(type);
        const QString file = LMSManagement::getFileName(type);
        ASSERT_FALSE(file.isEmpty());
        DialogAnswerer answerer;
        answerer.answer(QDialogButtonBox::Ok);
        answerer.answer(QStringLiteral("Accept"));
        dialog.displayWebRegistrationUI(QStringLiteral("11111111"), QStringLiteral("X1"), QStringLiteral("Lee"),
                                        QStringLiteral("Ann"));
        ASSERT_EQ(answerer.answeredCount(), 2) << type;
        // The warning ends with the file named by LMSManagement::getFileName for that type, after
        // a blank line.
        EXPECT_TRUE(answerer.seenTexts().first().endsWith(QStringLiteral("\n\nFile %1 not found").arg(file)))
            << answerer.seenTexts().first().toStdString();
        EXPECT_EQ(answerer.seenTexts().last(), QStringLiteral("Synchronize Web Registrations"));
        EXPECT_EQ(dialog.rosterTable()->rowCount(), 0) << type;
        EXPECT_FALSE(dialog.studentMatched) << type;
    }
}
