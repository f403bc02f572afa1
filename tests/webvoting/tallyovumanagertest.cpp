/*
 * Tests for the manager that decides whether web voting is on for the current course, driven
 * through a fake web base attached to a real controller. Each test starts with a temporary working
 * folder that holds the current course folder and a stored account file. loadData or
 * loadDataForOneCourse asks the base for courses, and getClickerVuEnabled combines that answer
 * with whether the account file still exists. Other tests cover the instructor and school details,
 * registering, renaming, deleting, a manager with no controller, reads from a second thread, and
 * how often the file is opened.
 */
#include "core/actionlist.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "core/tallyosettingscoreview.h"
#include "settings/tallyosettings.h"
#include "support/fakevotebase.h"
#include "support/nopollingtoolbarstyles.h"
#include "support/fileopencounter.h"
#include "support/tempworkingfolder.h"
#include "votemodel/votesessionstack.h"
#include "webvoting/tallyovumanager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <atomic>
#include <thread>

namespace {

// Builds a listed course with the given name, school and ZIP; every other constructor argument is
// fixed, so tests differ only in these three.
WebServerCourse listed(const QString &name, const QString &univ = QStringLiteral("State U"),
                       const QString &zip = QStringLiteral("12345"))
{
    return WebServerCourse(name, QStringLiteral("000000"), QStringLiteral("000000"), univ, zip, true, true, 1,
                           QStringLiteral("A"), QStringLiteral("A"));
}

// The working folder with its course, made before the settings read it.
class CourseFolder
{
public:
    CourseFolder()
    {
        QDir(m_folder.path()).mkpath(QStringLiteral("Resources"));
        QDir(m_folder.path()).mkpath(QStringLiteral("Classes/Physics 101"));
    }
    TempWorkingFolder m_folder;
};

// CourseFolder is a base class, so its folder is built before any member below; TallyoSettings is
// constructed afterwards and finds the course folder already there.
class TallyoVuManagerTest : public ::testing::Test, protected CourseFolder
{
protected:
    // Order matters here: the course path is set first, then the account file is written, then the
    // controller is built over the members and given the fake base that answers the manager's
    // queries.
    TallyoVuManagerTest()
    {
        settings.setCurrentCoursePath(m_folder.filePath(QStringLiteral("Classes/Physics 101")));
        storeAccount();
        controller = std::make_unique<Controller>(&coreSettings, &stack, new SessionsParameters, &manager, nullptr,
                                                  &actions, &styles);
        controller->addBaseInterface(&base);
        // These three entries become the first, middle and last instructor names after the next
        // load.
        base.m_stringList = QStringList{"Ada", "K", "Lovelace"};
    }

    // ASSERT_TRUE is allowed inside this helper only because it returns void; a failure stops the
    // helper, not the test body.
    void storeAccount() { ASSERT_TRUE(manager.storeUserInfo(QStringLiteral("ada@example.edu"), QStringLiteral("pw"))); }
    // Deleting the account file is enough to turn the enabled answer off, even when the last
    // course list still names the current course.
    void removeFile() { QFile::remove(m_folder.filePath(QStringLiteral("Resources/Web_Voting_Config.xml"))); }

    // Members are destroyed in reverse order, so the controller goes before the settings, stack,
    // manager and base it points to.
    TallyoSettings settings;
    TallyoSettingsCoreView coreSettings{&settings};
    VoteSessionStack stack{nullptr, &settings, nullptr, nullptr};
    ActionList actions{QStringLiteral("Tallyo Classic")};
    NoPollingToolbarStyles styles;
    TallyoVuManager manager{&settings};
    FakeVoteBase base{TallyoInterface::WebBase};
    std::unique_ptr<Controller> controller;
};

} // namespace

TEST_F(TallyoVuManagerTest, EnabledWhileTheFileIsThereAndTheServiceListsTheCourse)
{
    // Before any load there is no course answer, so the stored file alone does not enable web
    // voting.
    EXPECT_FALSE(manager.getClickerVuEnabled());
    base.m_courses = {listed(QStringLiteral("Chemistry")), listed(QStringLiteral("Physics 101"))};
    // One loadData makes exactly one course-list request; the current name "Physics 101" is the
    // second entry, so position in the list does not matter.
    manager.loadData();
    EXPECT_EQ(base.count(QStringLiteral("askCourseList")), 1);
    EXPECT_TRUE(manager.getClickerVuEnabled());
    removeFile();
    EXPECT_FALSE(manager.getClickerVuEnabled());
}

TEST_F(TallyoVuManagerTest, CourseNamesAreComparedCaseSensitively)
{
    // The only course differs from the current one just by letter case, and that is not a match.
    base.m_courses = {listed(QStringLiteral("physics 101"))};
    manager.loadData();
    EXPECT_FALSE(manager.getClickerVuEnabled());
}

TEST_F(TallyoVuManagerTest, LoadingWithoutTheFileKeepsTheEarlierAnswer)
{
    base.m_courses = {listed(QStringLiteral("Physics 101"))};
    manager.loadData();
    // With the file gone, the second load sends no request; the query count stays at one.
    removeFile();
    base.m_courses.clear();
    manager.loadData();
    EXPECT_EQ(base.count(QStringLiteral("askCourseList")), 1);
    EXPECT_FALSE(manager.getClickerVuEnabled());
    // Writing the account again brings back the answer from the first load, even though the base
    // now lists no courses.
    storeAccount();
    EXPECT_TRUE(manager.getClickerVuEnabled());
}

TEST_F(TallyoVuManagerTest, TheSchoolComesFromTheLastCourseWithTheCurrentName)
{
    // The current name is listed twice; the second entry, with ZIP 222, wins over the first, with
    // ZIP 111.
    base.m_courses = {listed(QStringLiteral("Physics 101"), QStringLiteral("First U"), QStringLiteral("111")),
                      listed(QStringLiteral("Other"), QStringLiteral("Other U"), QStringLiteral("999")),
                      listed(QStringLiteral("Physics 101"), QStringLiteral("Second U"), QStringLiteral("222"))};
    manager.loadData();
    QString zip;
    QString school;
    manager.getClickerVuInfoSchool(zip, school);
    EXPECT_EQ(zip, QStringLiteral("222"));
    EXPECT_EQ(school, QStringLiteral("Second U"));
}

TEST_F(TallyoVuManagerTest, InstructorNamesNeedThreeRows)
{
    base.m_courses = {listed(QStringLiteral("Physics 101"))};
    manager.loadData();
    QString first, middle, last, email, password;
    manager.getClickerVuInfoInstr(email, password, first, middle, last);
    EXPECT_EQ(QStringList({first, middle, last}), QStringList({"Ada", "K", "Lovelace"}));
    EXPECT_EQ(email, QStringLiteral("ada@example.edu"));
    EXPECT_EQ(password, QStringLiteral("pw"));

    // Only two rows this time, so the load leaves the three names from before unchanged.
    base.m_stringList = QStringList{"Grace", "Hopper"};
    manager.loadData();
    // Uses the three-argument overload, which returns only the names.
    manager.getClickerVuInfoInstr(first, middle, last);
    EXPECT_EQ(QStringList({first, middle, last}), QStringList({"Ada", "K", "Lovelace"}));
}

TEST_F(TallyoVuManagerTest, OneCourseQueryAsksForTheCurrentCourseOnly)
{
    base.m_courses = {listed(QStringLiteral("Physics 101"))};
    // Asks about the current course alone, so a course-list request must never appear.
    manager.loadDataForOneCourse();
    EXPECT_EQ(base.count(QStringLiteral("askOneCourseInfo")), 1);
    EXPECT_EQ(base.count(QStringLiteral("askCourseList")), 0);
    EXPECT_TRUE(manager.getClickerVuEnabled());
}

TEST_F(TallyoVuManagerTest, DeletingAnyCourseClearsTheAnswerOnlyWhenItSucceeds)
{
    base.m_courses = {listed(QStringLiteral("Physics 101"))};
    manager.loadData();
    // The fake base reports failure, so the earlier answer stays enabled.
    base.m_boolResult = false;
    EXPECT_FALSE(manager.deleteCourse(QStringLiteral("Other")));
    EXPECT_TRUE(manager.getClickerVuEnabled());
    base.m_boolResult = true;
    // A successful delete clears the answer even for a course that is not the current one.
    EXPECT_TRUE(manager.deleteCourse(QStringLiteral("Other")));
    EXPECT_EQ(base.m_lastCourseName, QStringLiteral("Other"));
    EXPECT_FALSE(manager.getClickerVuEnabled());
}

TEST_F(TallyoVuManagerTest, RegistrationRenameAndListsGoThroughTheController)
{
    // The course name is not an argument; the base receives the current course, and success turns
    // web voting on.
    EXPECT_TRUE(manager.registerCourse("ada@example.edu", "pw", "Ada", "K", "Lovelace", "12345", "State U"));
    EXPECT_EQ(base.m_lastCourseName, QStringLiteral("Physics 101"));
    EXPECT_TRUE(manager.getClickerVuEnabled());
    EXPECT_TRUE(manager.renameCourse(QStringLiteral("Physics 101"), QStringLiteral("Physics 102")));
    // The fake base records the new name as its last text.
    EXPECT_EQ(base.m_lastText, QStringLiteral("Physics 102"));
    base.m_courses = {listed(QStringLiteral("A")), listed(QStringLiteral("B"))};
    EXPECT_EQ(manager.getCoursesList(), QStringList({"A", "B"}));
    base.m_stringList = QStringList{"State U", "City U"};
    // The ZIP lookup hands back the base's list unchanged, so the sizes match.
    EXPECT_EQ(manager.getUnivList(QStringLiteral("12345"), nullptr).size(), base.m_stringList.size());
}

TEST_F(TallyoVuManagerTest, WithoutAControllerNothingIsAsked)
{
    // A second manager that no controller knows of; every request it tries has no base to go to.
    TallyoVuManager lonely(&settings);
    lonely.loadData();
    EXPECT_FALSE(lonely.getClickerVuEnabled());
    // Registration fails, yet the ZIP and school passed in are kept and read back below.
    EXPECT_FALSE(lonely.registerCourse("e", "p", "F", "M", "L", "777", "Lonely U"));
    QString zip;
    QString school;
    lonely.getClickerVuInfoSchool(zip, school);
    EXPECT_EQ(zip, QStringLiteral("777"));
    EXPECT_EQ(school, QStringLiteral("Lonely U"));
    EXPECT_TRUE(lonely.getCoursesList().isEmpty());
    EXPECT_TRUE(lonely.getUnivList(QStringLiteral("1"), nullptr).isEmpty());
    QString a, b, c, d;
    EXPECT_FALSE(lonely.getRegisteredForWebClickerId(QStringLiteral("W"), a, b, c, d, nullptr));
    EXPECT_FALSE(lonely.deleteCourse(QStringLiteral("Physics 101")));
    EXPECT_FALSE(lonely.renameCourse(QStringLiteral("a"), QStringLiteral("b")));
    // Nothing this manager did reached the fixture's base.
    EXPECT_TRUE(base.calls().isEmpty());
}

TEST_F(TallyoVuManagerTest, TheEncodedAccountIsSafeToReadWhileTheMainThreadReloads)
{
    base.m_courses = {listed(QStringLiteral("Physics 101"))};
    std::atomic<bool> running{true};
    std::atomic<int> wrong{0};
    // Reads the encoded account over and over on another thread while the main thread keeps
    // reloading and rewriting the file below.
    std::thread collector([&] {
        while (running) {
            std::string email;
            std::string password;
            manager.getEncodedUserInfo(email, password);
            // Every read must give exactly these two fixed strings; any other pair, including a
            // half-updated one, adds to the count.
            wrong += email == "YWKqUHQ2KO8yeIFqHNO3" && password == "cHc=" ? 0 : 1;
        }
    });
    for (int i = 0; i < 30; ++i) {
        manager.loadData();
        storeAccount();
    }
    running = false;
    collector.join();
    EXPECT_EQ(wrong, 0);
}

// Asking whether web voting is on happens every second while the service is
// watched: with web voting off the file is not touched at all, and with it
// on the file is opened only when it changed.
TEST_F(TallyoVuManagerTest, AskingOftenOpensTheFileOnlyWhenItChanged)
{
    // Counts each time the account file is opened from this point on.
    FileOpenCounter opens(m_folder.filePath(QStringLiteral("Resources/Web_Voting_Config.xml")));
    ASSERT_TRUE(opens.isValid());
    // Records each emission of the enabled-changed signal.
    QSignalSpy changed(&manager, &TallyoVuManager::clickerVuEnabledChanged);
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(manager.getClickerVuEnabled());
    // While web voting is off, none of the twenty checks opens the file.
    EXPECT_EQ(opens.take(), 0);

    base.m_courses = {listed(QStringLiteral("Physics 101"))};
    manager.loadData();
    EXPECT_EQ(changed.count(), 1);
    // take() returns and resets the count, so opens made by loadData itself are not counted below.
    opens.take();
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(manager.getClickerVuEnabled());
    // After the load, twenty checks open the file once at most.
    EXPECT_LE(opens.take(), 1);

    // Rewriting the account emits the signal again, so the count reaches two.
    storeAccount();   // a new file: watched anew
    EXPECT_EQ(changed.count(), 2);
    FileOpenCounter newFileOpens(m_folder.filePath(QStringLiteral("Resources/Web_Voting_Config.xml")));
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(manager.getClickerVuEnabled());
    // A new counter for the rewritten file: the twenty checks open it exactly once.
    EXPECT_EQ(newFileOpens.take(), 1);
    removeFile();
    EXPECT_FALSE(manager.getClickerVuEnabled());
}
