/*
 * Tests the generated main-window form on a bare QMainWindow, without any class that wraps it. The
 * first test calls setupUi and checks what that call alone sets up: which actions sit in each menu
 * and in what order, which actions are attached to no widget, the shortcuts, the focus policies
 * and the fixed window size. The second test shows that retranslateUi can run repeatedly with the
 * same result and that it leaves the window title empty.
 */
#include "mainwindow/mainwindowform.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

// Flattens a menu into its actions' object names in order, with "|" for each separator, so a whole
// menu compares as one list.
QStringList entries(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    return texts;
}

} // namespace

TEST(Ui_MainWindow, TheFormAloneHoldsOnlyItsOwnMenuEntries)
{
    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    EXPECT_EQ(entries(ui.menuCourse), QStringList{QStringLiteral("actionDelete_Course")});
    EXPECT_EQ(entries(ui.menuHelp), (QStringList{QStringLiteral("actionTallyo_Help"), QStringLiteral("|"),
                                                 QStringLiteral("actionDownloads"),
                                                 QStringLiteral("actionCheck_for_Updates")}));
    EXPECT_EQ(entries(ui.menuSession), (QStringList{QStringLiteral("actionStart_Session"),
                                                    QStringLiteral("actionResume_Session"),
                                                    QStringLiteral("actionStatistics")}));
    // These actions exist in the form, but setupUi attaches none of them to a widget, so they
    // appear in no menu or toolbar.
    for (QAction *unplaced : {ui.actionAbout_Tallyo, ui.actionUser_Guide, ui.actionVideo_Tutorials,
                              ui.actionCustomer_Support, ui.actionSettings})
        EXPECT_TRUE(unplaced->associatedWidgets().isEmpty()) << unplaced->objectName().toStdString();
    EXPECT_EQ(ui.actionStart_Session->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(ui.actionResume_Session->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_EQ(ui.actionSettings->shortcutContext(), Qt::WindowShortcut);
    EXPECT_EQ(ui.courseBlank->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(ui.sessionButton->focusPolicy(), Qt::StrongFocus);
    // Equal minimum and maximum sizes mean the form fixes the window size.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

TEST(Ui_MainWindow, RetranslatingTwiceGivesTheSameTextsAndAnEmptyTitle)
{
    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    // The title is changed first, so the later empty-title check shows that retranslateUi itself
    // clears it rather than just leaving it unset.
    window.setWindowTitle(QStringLiteral("changed"));
    ui.retranslateUi(&window);
    // Texts from the first pass are joined into one string, so a single comparison shows that the
    // second pass changes none of them.
    const QString first = ui.vuEnabledLabel->text() + ui.createCourse->text() + ui.actionDelete_Course->toolTip();
    ui.retranslateUi(&window);
    EXPECT_EQ(ui.vuEnabledLabel->text() + ui.createCourse->text() + ui.actionDelete_Course->toolTip(), first);
    EXPECT_TRUE(window.windowTitle().isEmpty());
    EXPECT_EQ(ui.vuEnabledLabel->text(), QStringLiteral("Tallyo Cloud/Nimbo disabled"));
    EXPECT_EQ(ui.createCourse->toolTip(), QStringLiteral("Create a new course."));
}
