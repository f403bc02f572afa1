/*
 * Tests the main window's start-up course choice, menu contents, getAction, closing, hiding and
 * showing, registration, keyboard start and greeting. Each test uses a fresh MainWindowFixture
 * that is built before use. The chosen course is read back through the fixture's settings (current
 * course path, course name) and its options file. The death test runs getAction with a bad index
 * in a child process and checks both its exit code and the line appended to errorlog.txt in a
 * temporary folder.
 */
#include "deathtestfolder.h"
#include "cloud/base/nimboconnectloop.h"
#include "mainwindowfixture.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Flattens a menu into its entry texts, with "|" for each separator, so a whole menu compares as
// one list.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

} // namespace

TEST(MainWindow, StartWithoutCoursesShowsThePlaceholder)
{
    MainWindowFixture f;
    f.build();
    // With no courses the list shows seven rows: the padded hint line with three empty rows above
    // and three below.
    const QStringList expected{QString(), QString(), QString(), QStringLiteral("          Create a new course to begin."),
                               QString(), QString(), QString()};
    EXPECT_EQ(f.listTexts(), expected);
    EXPECT_FALSE(f.list()->isEnabled());
    // Without a course every session action and Delete stay disabled.
    for (const char *name : {"actionStart_Session", "actionResume_Session", "actionStart_Self_Paced_Session",
                             "actionDelete_Course"})
        EXPECT_FALSE(f.action(name)->isEnabled()) << name;
    // No course means no current course path is set.
    EXPECT_TRUE(f.settings.getCurrentCoursePath().isEmpty());
}

TEST(MainWindow, StartChoosesTheCourseFromLastCourseUsed)
{
    struct Case {
        QString lastCourseUsed;
        QString expected;
    };
    // Matching is exact and case-sensitive, so "CHEM" does not pick "chem". An unknown or empty
    // last course falls back to the first row of the sorted list, "Art".
    const QList<Case> cases = {
        {QStringLiteral("chem"), QStringLiteral("chem")},
        {QStringLiteral("Removed"), QStringLiteral("Art")},
        {QStringLiteral("CHEM"), QStringLiteral("Art")},
        {QString(), QStringLiteral("Art")},
    };
    for (const Case &c : cases) {
        // An empty last course is passed as a null QString.
        MainWindowFixture f({QStringLiteral("chem"), QStringLiteral("Art"), QStringLiteral("bio")},
                            c.lastCourseUsed.isEmpty() ? QString() : c.lastCourseUsed);
        f.build();
        // The list shows the courses sorted, not in the order they were given.
        EXPECT_EQ(f.listTexts(), (QStringList{QStringLiteral("Art"), QStringLiteral("bio"), QStringLiteral("chem")}));
        EXPECT_EQ(f.list()->currentItem()->text(), c.expected) << c.lastCourseUsed;
        // The chosen course is also stored as the current course path and written to the options
        // file.
        EXPECT_TRUE(f.settings.getCurrentCoursePath().endsWith(QLatin1Char('/') + c.expected));
        EXPECT_TRUE(f.optionsFile().contains(c.expected)) << f.optionsFile();
        EXPECT_TRUE(f.list()->isEnabled());
    }
}

TEST(MainWindow, MenusHoldTheirFinalEntries)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    // The Course menu ends with a separator and Delete Course. Help starts with the help entry and
    // ends with the shared About action.
    EXPECT_EQ(menuTexts(f.widget<QMenu>("menuCourse")),
              (QStringList{QStringLiteral("&Course Settings"), QStringLiteral("&Loan Clicker"), QStringLiteral("|"),
                           QStringLiteral("Delete Course")}));
    const QStringList help = menuTexts(f.widget<QMenu>("menuHelp"));
    EXPECT_EQ(help.first(), QStringLiteral("Tallyo Classic Help"));
    EXPECT_EQ(help.last(), f.actions.action(ActionList::ActionAboutApplication)->text());
    EXPECT_EQ(menuTexts(f.widget<QMenu>("menuSelf_Paced")),
              (QStringList{QStringLiteral("Start Self-Paced Session"), QStringLiteral("|"),
                           QStringLiteral("New Answer Key"), QStringLiteral("Open Answer Key")}));
    QStringList bar;
    for (QAction *menu : f.window->menuBar()->actions())
        bar << menu->text();
    EXPECT_EQ(bar, (QStringList{QStringLiteral("File"), QStringLiteral("Course"), QStringLiteral("Session"),
                                QStringLiteral("Self-Paced"), QStringLiteral("Help")}));
    // At start the Statistics action is hidden and the chart toggle is disabled. The two course
    // tool buttons carry no text.
    EXPECT_FALSE(f.action("actionStatistics")->isVisible());
    EXPECT_FALSE(f.actions.action(ActionList::ActionShowHideChart)->isEnabled());
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Tallyo Classic 7.13.0"));
    EXPECT_TRUE(f.widget<QToolButton>("deleteCourse")->text().isEmpty());
    EXPECT_TRUE(f.widget<QToolButton>("courseSettings")->text().isEmpty());
}

TEST(MainWindow, GetActionHandsOutTheFourFormActions)
{
    MainWindowFixture f;
    f.build();
    // Each of the four ActionMenu values maps to the form action with the matching object name.
    EXPECT_EQ(f.window->getAction(MainWindow::StartSession), f.action("actionStart_Session"));
    EXPECT_EQ(f.window->getAction(MainWindow::CheckForUpdates), f.action("actionCheck_for_Updates"));
    EXPECT_EQ(f.window->getAction(MainWindow::OpenGradebook), f.action("actionOpen_Scorvel"));
    EXPECT_EQ(f.window->getAction(MainWindow::StartSelfPacedSession), f.action("actionStart_Self_Paced_Session"));
}

// EXPECT_EXIT runs the block in a child process. getAction with ActionMenu(4), outside the four
// values, must return null rather than end the process, so the child exits with 7 on null and 1
// otherwise.
TEST(MainWindowDeathTest, GetActionWithABadIndexWritesTheFatalLineAndGoesOn)
{
    DeathTestFolder folder("getaction");
    EXPECT_EXIT(
        {
            MainWindowFixture f;
            f.build();
            QDir::setCurrent(folder.path());
            const bool isNull = f.window->getAction(MainWindow::ActionMenu(4)) == nullptr;
            std::exit(isNull ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
    // The child made the temporary folder its current folder, and the error log written there is
    // read back by the parent.
    EXPECT_TRUE(folder.readFile(QStringLiteral("errorlog.txt"))
                    .contains("Fatal: MainWindow::getAction(): Fatal error index in getAction(ActionMenu)"));
}

TEST(MainWindow, ClosingTriggersQuitAndStopsTheCloudConnectLoop)
{
    MainWindowFixture f;
    f.build();
    // Closing the shown window must trigger the Quit action once and clear the global cloud
    // connect-loop flag.
    QSignalSpy quit(f.actions.action(ActionList::ActionQuitApplication), &QAction::triggered);
    bGlobalNimboBaseConnectLoop = true;
    f.window->show();
    EXPECT_TRUE(f.window->close());
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(bGlobalNimboBaseConnectLoop);
    // The global flag is set back so later tests start with it on.
    bGlobalNimboBaseConnectLoop = true;
}

TEST(MainWindow, HidingDisablesSessionActionsAndShowingRestoresThem)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    // The USB base is reported connected so that both Start and Self-Paced are enabled before the
    // hide.
    f.window->updateUsbBaseConnectedIndicator(true);
    f.window->show();
    EXPECT_TRUE(f.action("actionStart_Session")->isEnabled());
    EXPECT_TRUE(f.action("actionStart_Self_Paced_Session")->isEnabled());
    f.window->hide();
    for (const char *name : {"actionStart_Session", "actionResume_Session", "actionStart_Self_Paced_Session",
                             "actionDelete_Course"})
        EXPECT_FALSE(f.action(name)->isEnabled()) << name;
    f.window->show();
    for (const char *name : {"actionStart_Session", "actionResume_Session", "actionStart_Self_Paced_Session",
                             "actionDelete_Course"})
        EXPECT_TRUE(f.action(name)->isEnabled()) << name;
}

// While the fake self-paced progress is visible, show() leaves the main window hidden.
TEST(MainWindow, StaysHiddenWhileTheSelfPacedResultsAreShown)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    f.selfPaced.progressVisible = true;
    f.window->show();
    EXPECT_FALSE(f.window->isVisible());
}

// Two shows with a hide between them must emit showInstructorRegistration once and ask the fake
// registration once.
TEST(MainWindow, RegistrationIsRequestedOnlyAtTheFirstShow)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    FakeInstructorRegistration registration;
    f.window->setInstructorRegistration(&registration);
    QSignalSpy spy(f.window.get(), &MainWindow::showInstructorRegistration);
    f.window->show();
    f.window->hide();
    f.window->show();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(registration.asked, 1);
}

TEST(MainWindow, ReturnOnTheSessionButtonTriggersStartSession)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    f.window->updateUsbBaseConnectedIndicator(true);
    f.window->setScanStatus(3);
    f.window->show();
    QSignalSpy start(f.action("actionStart_Session"), &QAction::triggered);
    QToolButton *session = f.widget<QToolButton>("sessionButton");
    // The window is activated and the test waits for it, so the session button can hold focus; key
    // events are sent to the window itself.
    f.window->activateWindow();
    QApplication::setActiveWindow(f.window.get());
    QTest::qWaitForWindowActive(f.window.get(), 1000);
    session->setFocus();
    QApplication::processEvents();
    // A key other than Return must not start a session. Return, while the session button has
    // focus, triggers Start Session once.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &other);
    EXPECT_EQ(start.count(), 0);
    ASSERT_TRUE(session->hasFocus());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &enter);
    EXPECT_EQ(start.count(), 1);
}

TEST(MainWindow, LanguageChangeKeepsTheWindowsOwnTexts)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    f.window->updateUsbBaseConnectedIndicator(true);
    // After a LanguageChange the title, the USB label set earlier and the empty delete-button text
    // must still hold.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(f.window.get(), &change);
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Tallyo Classic 7.13.0"));
    EXPECT_EQ(f.widget<QLabel>("baseConnectedLabel")->text(), QStringLiteral("Clicker responses enabled"));
    EXPECT_TRUE(f.widget<QToolButton>("deleteCourse")->text().isEmpty());
}

TEST(MainWindow, GreetingUsesTheFirstNonBlankNameAndIsShortened)
{
    MainWindowFixture f({QStringLiteral("Bio")});
    f.build();
    auto *label = f.widget<QLabel>("nameLabel");
    // With the fourth argument blank the greeting stays empty. In the next call the second
    // argument is blank and the third is shown.
    f.window->setInstructorRegistritionInfo(QStringLiteral("a@b.c"), QStringLiteral("Ada"), QStringLiteral("L"),
                                            QStringLiteral(" "), QStringLiteral("1"));
    EXPECT_TRUE(label->text().isEmpty());
    f.window->setInstructorRegistritionInfo(QStringLiteral("a@b.c"), QStringLiteral(" "), QStringLiteral("<b>Lo"),
                                            QStringLiteral("Uni"), QStringLiteral("1"));
    EXPECT_EQ(label->text(), QStringLiteral("Welcome, <b>Lo"));
    // Plain text format shows "<b>" literally instead of as markup.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // A 200-character name is cut to end with an ellipsis character and must fit the label's width
    // in its font.
    f.window->setInstructorRegistritionInfo(QStringLiteral("a@b.c"), QString(200, QLatin1Char('W')), QString(),
                                            QStringLiteral("Uni"), QStringLiteral("1"));
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
}
