/*
 * Checks that QActionHideShortcut passes a separate QShortcut's activation on to its own triggered
 * signal, but only while the action is enabled. The link is made only at the action's next change,
 * and one connection must serve however often the action changes. A null shortcut must leave every
 * call harmless. The test also checks that MenuNoFocus and ComboBoxNoFocus still work as a plain
 * menu and combo box.
 */
#include "mainwindow/comboboxnofocus.h"
#include "mainwindow/menunofocus.h"
#include "mainwindow/qactionhideshortcut.h"

#include <QShortcut>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

TEST(QActionHideShortcut, TheShortcutFollowsTheActionsEnabledState)
{
    QWidget owner;
    QShortcut shortcut(QKeySequence(QStringLiteral("Ctrl+K")), &owner);
    QActionHideShortcut action(QStringLiteral("Act"), nullptr);
    QSignalSpy triggered(&action, &QAction::triggered);
    action.setHiddenShortcut(&shortcut);

    emit shortcut.activated();
    EXPECT_EQ(triggered.count(), 0) << "connected only at the next change";

    // Any change to the action, here a new text, is expected to make it connect the shortcut.
    action.setText(QStringLiteral("Act again"));
    emit shortcut.activated();
    EXPECT_EQ(triggered.count(), 1);

    // While disabled, activations must not reach triggered, and the count stays at 1.
    action.setEnabled(false);
    emit shortcut.activated();
    EXPECT_EQ(triggered.count(), 1);

    action.setEnabled(true);
    action.setText(QStringLiteral("Once more"));
    emit shortcut.activated();
    EXPECT_EQ(triggered.count(), 2) << "a single connection however often the action changes";
}

TEST(QActionHideShortcut, ANullShortcutConnectsNothing)
{
    QActionHideShortcut action(QStringLiteral("Act"), nullptr);
    // Every later call has to put up with the null shortcut, so the test passes if nothing goes
    // wrong.
    action.setHiddenShortcut(nullptr);
    action.setEnabled(false);
    action.setEnabled(true);
    action.connectHiddenShortcut();
    action.disconnectHiddenShortcut();
    SUCCEED();
}

TEST(MenuNoFocus, BehavesAsAPlainMenu)
{
    MenuNoFocus menu;
    menu.addAction(QStringLiteral("Entry"));
    menu.show();
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    ComboBoxNoFocus combo;
    combo.addItems({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(combo.count(), 2);
}
