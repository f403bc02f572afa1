/*
 * Checks how the manager decides whether the configured course is enabled on the cloud service,
 * and which calls on the fake base that decision makes. A yes needs a course marked enabled, a
 * stored account file, a usable cloud side, a successful sign-in, whose reply is written back into
 * the account file, and a course look-up that finds the course. Without the enabled mark, the file
 * or a usable cloud side, the answer is no and no call is made. Other tests cover the thin
 * pass-through operations, the behaviour without a controller, and a disk-write error that is
 * shown once while the account folder is read-only.
 */
#include "cloudaccountfixture.h"

#include "support/dialoganswerer.h"
#include "support/readonlyfolder.h"

#include <QDialogButtonBox>
#include <QFileInfo>

using namespace cloudaccounttest;

namespace {
class TallyoNimboManagerTest : public CloudAccountFixture
{
};
} // namespace

// An account and a login reply are ready, but enableCourse is not called, so the answer is no
// before any call.
TEST_F(TallyoNimboManagerTest, ACourseWithoutCloudIdIsNeverEnabledAndAsksNothing)
{
    storeAccount();
    base.m_replies.insert(QStringLiteral("login"), accountReply());
    base.m_courses = {cloudCourse()};
    EXPECT_FALSE(manager.isNimboCourseEnabled());
    EXPECT_TRUE(base.calls().isEmpty());
}

TEST_F(TallyoNimboManagerTest, WithoutAnAccountFileTheAnswerIsNoWithoutACall)
{
    enableCourse();
    EXPECT_FALSE(manager.isNimboCourseEnabled());
    EXPECT_TRUE(base.calls().isEmpty());
}

TEST_F(TallyoNimboManagerTest, AnEnabledCourseSignsInStoresTheReplyAndLooksTheCourseUp)
{
    storeAccount(QStringLiteral("Secret 1"));
    enableCourse();
    base.m_replies.insert(QStringLiteral("login"), accountReply(QStringLiteral("Augusta")));
    EXPECT_TRUE(manager.isNimboCourseEnabled());
    EXPECT_TRUE(manager.getClickerNimboEnabled());
    // The order matters: sign-in first, then the look-up of the one course.
    EXPECT_EQ(base.calls(), QStringList({"login", "askOneCourseInfo"}));
    EXPECT_EQ(base.m_lastEmail, QStringLiteral("ada@example.edu"));
    EXPECT_EQ(base.m_lastPassword, QStringLiteral("Secret 1"));
    EXPECT_EQ(base.m_lastCourseId, kCourseId);
    // The reply's first name replaces the stored one in the account file.
    EXPECT_TRUE(accountBytes().contains("<firstName>Augusta</firstName>"));
    QString first, middle, last;
    // The name getter reads the account just rewritten from the sign-in reply.
    manager.getClickerNimboInfoInstr(first, middle, last);
    EXPECT_EQ(first, QStringLiteral("Augusta"));

    // Without the file the remembered answer no longer counts.
    QFile::remove(m_folder.filePath(kAccountFile));
    // The remembered answer from the earlier check counts only while the account file exists.
    EXPECT_FALSE(manager.getClickerNimboEnabled());
    base.clearCalls();
    EXPECT_FALSE(manager.isNimboCourseEnabled());
    EXPECT_TRUE(base.calls().isEmpty());
}

TEST_F(TallyoNimboManagerTest, AFailedSignInAnswersNoAndLeavesTheAccountAlone)
{
    storeAccount();
    enableCourse();
    const QByteArray before = accountBytes();
    // A failed sign-in stops before the look-up, and the file's bytes stay unchanged.
    base.m_errors.insert(QStringLiteral("login"), failed());
    EXPECT_FALSE(manager.isNimboCourseEnabled());
    EXPECT_EQ(base.calls(), QStringList({"login"}));
    EXPECT_EQ(accountBytes(), before);
}

TEST_F(TallyoNimboManagerTest, AnEmptyOrFailedLookupAnswersNoAfterStoringTheFreshReply)
{
    storeAccount();
    enableCourse();
    base.m_replies.insert(QStringLiteral("login"), accountReply(QStringLiteral("Fresh")));
    // An empty course list answers no, but the sign-in reply has already been stored; a failed
    // look-up after that also answers no and clears the remembered answer.
    base.m_courses.clear();
    EXPECT_FALSE(manager.isNimboCourseEnabled());
    EXPECT_TRUE(accountBytes().contains("<firstName>Fresh</firstName>"));
    base.m_courses = {cloudCourse()};
    base.m_errors.insert(QStringLiteral("askOneCourseInfo"), failed());
    EXPECT_FALSE(manager.isNimboCourseEnabled());
    EXPECT_FALSE(manager.getClickerNimboEnabled());
}

TEST_F(TallyoNimboManagerTest, NothingIsAskedWhileCloudPollingIsNotUsable)
{
    storeAccount();
    enableCourse();
    // With the cloud side marked unusable, no call is made even though the account and the course
    // are ready.
    controller->nimboUsable = false;
    EXPECT_FALSE(manager.isNimboCourseEnabled());
    EXPECT_TRUE(base.calls().isEmpty());
}

TEST_F(TallyoNimboManagerTest, TheControllerIntroducesItselfAndTheThinOperationsPassThrough)
{
    EXPECT_EQ(manager.controller(), controller.get());
    storeAccount();
    std::string email, password;
    // The e-mail comes back base64-encoded, as the comparison against toBase64 shows.
    manager.getEncodedUserInfo(email, password);
    EXPECT_EQ(QByteArray::fromStdString(email), QByteArray("ada@example.edu").toBase64());
    QJsonObject result;
    ErrResp err;
    base.m_searchResult = QJsonObject{{"institutions", QJsonArray{}}};
    manager.searchInstitutions(result, QStringLiteral("Sta"), err);
    EXPECT_EQ(base.m_lastText, QStringLiteral("Sta"));
    WebServerCourse course = cloudCourse();
    manager.createCourse(course, err);
    EXPECT_EQ(base.count(QStringLiteral("createWebCourse")), 1);
    base.m_courses = {cloudCourse()};
    // The list holds course names as the fake base returns them.
    EXPECT_EQ(manager.getCoursesList(), QStringList({kCourse}));
    QString postalCode = QStringLiteral("x"), institution = QStringLiteral("y");
    // Prefilled outputs show the call overwrites them; with this fixture both come back empty.
    manager.getClickerNimboInfoSchool(postalCode, institution);
    EXPECT_TRUE(postalCode.isEmpty() && institution.isEmpty());
}

TEST_F(TallyoNimboManagerTest, WithoutAControllerTheOlderOperationsDoNothing)
{
    // A manager built without a controller.
    TallyoNimboManager lonely(&settings);
    EXPECT_FALSE(lonely.registerCourse("a", "b", "c", "d", "e", "f", "g"));
    EXPECT_TRUE(lonely.getCoursesList().isEmpty());
    EXPECT_TRUE(lonely.getUnivList(QStringLiteral("1"), nullptr).isEmpty());
    EXPECT_FALSE(lonely.getRegisteredForNimboClickerId("r", QString("s"), QString(), QString(), QString(), nullptr));
    EXPECT_FALSE(lonely.isNimboCourseEnabled());
    QString postalCode, institution;
    lonely.getClickerNimboInfoSchool(postalCode, institution);
    // ZIP and institution come back as the last two arguments given to registerCourse above, even
    // though that call returned false.
    EXPECT_EQ(postalCode, QStringLiteral("f"));
    EXPECT_EQ(institution, QStringLiteral("g"));
}

// The sign-in reply's account cannot be written: the write failure is shown
// once for a run of failed look-ups, the old file stays, and the look-up still answers.
TEST_F(TallyoNimboManagerTest, AnAccountThatCannotBeWrittenIsShownOnceAndTheOldFileStays)
{
    storeAccount(QStringLiteral("Secret 1"));
    enableCourse();
    base.m_replies.insert(QStringLiteral("login"), accountReply(QStringLiteral("Augusta")));
    const QByteArray old = accountBytes();
    DialogAnswerer answerer;
    // Ok is queued for the message box that reports the write error.
    answerer.answer(QDialogButtonBox::Ok);
    {
        // The folder stays read-only only for this scope; the ASSERT stops the test where the
        // platform cannot make it read-only.
        ReadOnlyFolder readOnly(QFileInfo(m_folder.filePath(kAccountFile)).absolutePath());
        ASSERT_TRUE(readOnly.isReadOnly());
        EXPECT_TRUE(manager.isNimboCourseEnabled());
        // The second check fails to write again but must not show a second box.
        EXPECT_TRUE(manager.isNimboCourseEnabled());
    }
    // One box for two failed writes.
    EXPECT_EQ(answerer.answeredCount(), 1);
    const QString seen = answerer.seenTexts().join(QLatin1Char('\n'));
    EXPECT_TRUE(seen.contains(QStringLiteral("Error writing to disk"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("Unable to save the account."))) << seen.toStdString();
    EXPECT_EQ(accountBytes(), old);
    // Once the folder is writable again, the next check writes the reply and still answers yes.
    EXPECT_TRUE(manager.isNimboCourseEnabled());
    EXPECT_TRUE(accountBytes().contains("<firstName>Augusta</firstName>"));
}
