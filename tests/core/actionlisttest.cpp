/*
 * Checks the action list behind the application's menus and toolbars. Each id maps to its own
 * QAction with fixed names, texts, shortcuts and flags, and the toolbar menu and two toolbars list
 * their entries in a set order. One action must forward to another. The slots that hide and
 * restore the menu's shortcuts are invoked by name through the meta-object system. The last tests
 * check who deletes each toolbar once windows take or release it; every test builds a fresh list,
 * so no state carries over.
 */
#include "core/actionlist.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QToolBar>

#include <memory>

TEST(ActionList, EveryIdHasItsOwnAction)
{
    ActionList list(QStringLiteral("Tallyo Classic"));
    // Pointers go into a set so that two ids sharing one action would count once; the size check
    // therefore counts distinct actions, not ids.
    QSet<QAction *> seen;
    for (int id = 0; id < ActionList::ActionCount; ++id) {
        QAction *action = list.action(static_cast<ActionList::ActionIds>(id));
        ASSERT_NE(action, nullptr) << id;
        seen.insert(action);
    }
    EXPECT_EQ(seen.size(), 35);
    EXPECT_TRUE(list.action(ActionList::ActionSeparator)->isSeparator());
    // The toolbar-size group must hold exactly the minimize and maximize actions, in that order.
    EXPECT_EQ(list.actionGroups.value(ActionList::ActionGroupToolbarSize)->actions(),
              (QList<QAction *>{list.action(ActionList::ActionMinimizeToolbar),
                                list.action(ActionList::ActionMaximizeToolbar)}));
}

TEST(ActionList, ActionsCarryTheirNamesTextsShortcutsAndFlags)
{
    ActionList list(QStringLiteral("Tallyo Classic"));
    struct Case {
        ActionList::ActionIds id; const char *objectName; const char *text; const char *toolTip;
        const char *shortcut; bool autoRepeat; bool checkable; bool enabled;
    };
    // A null tool tip leaves that case's tool tip unchecked, while an empty shortcut string parses
    // to an empty QKeySequence, so it checks that the action has no shortcut.
    const Case cases[] = {
        {ActionList::ActionStartStop, "action Start & Stop", "&Start/Stop Polling", "Start/Stop polling", "Ctrl+G", false, false, true},
        {ActionList::ActionSppStartStop, "action Spp Start & Stop", "", "", "", false, false, true},
        {ActionList::ActionShowHideChart, "action Show & Hide", "Show/Hide &Chart", "Show/Hide results", "Ctrl+W", false, false, true},
        {ActionList::ActionAnonymousPolling, "anonymousPolling", "&Anonymous Polling", nullptr, "Ctrl+P", false, true, true},
        {ActionList::ActionIncreaseTimer, "action increase timer", "Increase timer", nullptr, "Ctrl+Shift++", true, false, true},
        {ActionList::ActionDecreaseTimer, "action decrease timer", "Decrease timer", nullptr, "Ctrl+Shift+-", true, false, true},
        {ActionList::ActionCourseSettings, "showSettingsAction", "&Course Settings", "Change selected course settings.", "Ctrl+E", false, false, true},
        {ActionList::ActionStopwatchMode, "action toggle stopwatch mode", "Stop&watch mode", nullptr, "Ctrl+Shift+W", true, false, false},
        {ActionList::ActionMaximizeToolbar, "action maximize toolbar", "M&aximize Toolbar", nullptr, "Ctrl+Shift+F11", false, false, false},
        {ActionList::ActionCloseToolbar, "showCourseWidget", "&Close Toolbar", nullptr, "Ctrl+T", false, false, true},
        {ActionList::ActionAboutApplication, "aboutApplication", "About Tallyo Classic", nullptr, "", false, false, true},
        {ActionList::ActionGradebookSettings, "gradebookSettingscAction", "Settings", "Change selected course settings.", "", false, false, true},
        {ActionList::ActionGradebookUploadScores, "gradebookUploadScoresAction", "Upload Scores", "Upload Scores.", "", false, false, true},
    };
    for (const Case &c : cases) {
        QAction *a = list.action(c.id);
        EXPECT_EQ(a->objectName(), QString::fromLatin1(c.objectName)) << c.id;
        EXPECT_EQ(a->text(), QString::fromLatin1(c.text)) << c.id;
        if (c.toolTip)
            EXPECT_EQ(a->toolTip(), QString::fromLatin1(c.toolTip)) << c.id;
        // Building the expected sequence from the same text makes, for example, "Ctrl+Shift++"
        // parse as Ctrl, Shift and the plus key, which the action's own shortcut must equal.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut))) << c.id;
        EXPECT_EQ(a->autoRepeat(), c.autoRepeat) << c.id;
        EXPECT_EQ(a->isCheckable(), c.checkable) << c.id;
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.id;
    }
    // Quit takes every sequence of the platform's key scheme, as the platform gives them.
    QAction *quit = list.action(ActionList::ActionQuitApplication);
    EXPECT_EQ(quit->objectName(), QStringLiteral("quitApplicationAction"));
    EXPECT_EQ(quit->text(), QStringLiteral("&Quit"));
    EXPECT_EQ(quit->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
    EXPECT_EQ(quit->shortcutContext(), Qt::WindowShortcut);
}

TEST(ActionList, ToolbarMenuAndToolbarsListTheirEntriesInOrder)
{
    ActionList list(QStringLiteral("Tallyo Classic"));
    const QList<QAction *> menu = list.toolbarMenu->actions();
    ASSERT_EQ(menu.size(), 11);
    QStringList texts;
    // Separators are written as "|" so their positions are checked along with the texts: three of
    // the eleven entries are separators.
    for (QAction *a : menu)
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(texts, (QStringList{"&Course Settings", "|", "&Loan Clicker", "&Anonymous Polling", "|",
                                  "Roll Call Registration", "|", "&Start/Stop Polling", "Show/Hide &Chart",
                                  "&Minimize Toolbar", "&Close Toolbar"}));
    // The menu's separators are objects of their own, not the list's shared ActionSeparator
    // action.
    EXPECT_FALSE(menu.contains(list.action(ActionList::ActionSeparator)));

    QStringList gradebook;
    for (QAction *a : list.gradebookToolbar->actions())
        gradebook << a->text();
    EXPECT_EQ(gradebook, (QStringList{"Settings", "Reports", "Export", "Sync", "Sync Roster", "Sync Scores",
                                      "Students", "Import"}));
    EXPECT_EQ(list.sessionViewToolbar->actions(),
              (QList<QAction *>{list.action(ActionList::ActionGradebookSessionSummary),
                                list.action(ActionList::ActionGradebookSessionScoring)}));
    EXPECT_FALSE(list.gradebookToolbar->isMovable());
    EXPECT_EQ(list.gradebookToolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

TEST(ActionList, GradebookSettingsTriggersCourseSettingsOnce)
{
    ActionList list(QStringLiteral("Tallyo Classic"));
    QSignalSpy settings(list.action(ActionList::ActionCourseSettings), &QAction::triggered);
    list.action(ActionList::ActionGradebookSettings)->trigger();
    // Exactly one emission shows the gradebook settings action forwards to course settings through
    // a single connection.
    EXPECT_EQ(settings.count(), 1);
}

TEST(ActionList, MenuShortcutsAreHiddenAndRestored)
{
    ActionList list(QStringLiteral("Tallyo Classic"));
    // Collects the shortcuts of the toolbar menu ids as text, in list order, so a restore is
    // compared entry by entry.
    auto shortcuts = [&] {
        QStringList all;
        for (ActionList::ActionIds id : qAsConst(list.toolbarMenuIds))
            all << list.action(id)->shortcut().toString();
        return all;
    };
    const QStringList original = shortcuts();
    // invokeMethod looks the slot up by name and returns false if there is none, so ASSERT stops
    // the test instead of comparing shortcuts that were never touched.
    ASSERT_TRUE(QMetaObject::invokeMethod(&list, "showToolbarMenuShortcuts"));
    // Showing before anything was hidden must leave every shortcut as it was.
    EXPECT_EQ(shortcuts(), original);
    ASSERT_TRUE(QMetaObject::invokeMethod(&list, "hideToolbarMenuShortcuts"));
    EXPECT_TRUE(list.action(ActionList::ActionStartStop)->shortcut().isEmpty());
    EXPECT_TRUE(list.action(ActionList::ActionCourseSettings)->shortcut().isEmpty());
    ASSERT_TRUE(QMetaObject::invokeMethod(&list, "showToolbarMenuShortcuts"));
    // After a hide, show must bring back each original shortcut in its own place.
    EXPECT_EQ(shortcuts(), original);
}

// A window that shows a toolbar owns it; one no window holds, never shown or
// handed back by its window, goes with the action list.
TEST(ActionList, DeletesOnlyTheToolbarsNoWindowHolds)
{
    auto list = std::make_unique<ActionList>(QStringLiteral("Tallyo Classic"));
    auto window = std::make_unique<QMainWindow>();
    // QPointer becomes null when its toolbar is destroyed, so the test can see a deletion without
    // touching freed memory.
    QPointer<QToolBar> shown = list->gradebookToolbar;
    // addToolBar reparents the toolbar to the window, which then owns it.
    window->addToolBar(Qt::TopToolBarArea, shown);

    QMainWindow handingBack;
    QPointer<QToolBar> handedBack = list->sessionViewToolbar;
    handingBack.addToolBar(Qt::TopToolBarArea, handedBack);
    handingBack.removeToolBar(handedBack);
    // Removing a toolbar still leaves the window as its parent; clearing the parent is what makes
    // no window hold it.
    handedBack->setParent(nullptr);

    list.reset();
    EXPECT_TRUE(handedBack.isNull());
    ASSERT_FALSE(shown.isNull());
    // Destroying the list left the shown toolbar alive and still parented to its window.
    EXPECT_EQ(shown->parent(), window.get());
    window.reset();
    EXPECT_TRUE(shown.isNull());
}

TEST(ActionList, ForgetsAToolbarItsWindowDeleted)
{
    ActionList list(QStringLiteral("Tallyo Classic"));
    {
        // The window lives only in this block, so leaving the block deletes it together with the
        // toolbar it took.
        QMainWindow window;
        window.addToolBar(Qt::TopToolBarArea, list.gradebookToolbar);
    }
    // Null, so the action list's own end does not delete it a second time.
    EXPECT_FALSE(list.gradebookToolbar);
}
