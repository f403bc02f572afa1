#pragma once

class QAction;
class QMenu;
class QMenuBar;

// The gradebook and the session view put the same four menus in their menu
// bars, named alike so the translations and the window tests find them in
// either window; their skeleton and the Help menu are built here once.
class GradebookMenuBar
{
public:
    static void addMenus(QMenuBar *bar, QMenu *&file, QMenu *&course, QMenu *&session, QMenu *&help);
    static void fillHelpMenu(QMenu *help, QAction *tallyoHelp, QAction *downloads, QAction *checkForUpdates);
};
