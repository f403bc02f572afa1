/*
 * addMenus appends four menus to a bar and returns them through its reference parameters;
 * fillHelpMenu then puts three actions into the menu it is given, with a separator after the
 * first.
 */
#include "gradebook/sessionview/gradebookmenubar.h"

#include <QMenu>
#include <QMenuBar>

namespace {
QMenu *addNamedMenu(QMenuBar *bar, const char *name)
{
    // The title is left empty here, so only the object name identifies each menu.
    QMenu *menu = bar->addMenu(QString());
    menu->setObjectName(QLatin1String(name));
    return menu;
}
} // namespace

void GradebookMenuBar::addMenus(QMenuBar *bar, QMenu *&file, QMenu *&course, QMenu *&session, QMenu *&help)
{
    file = addNamedMenu(bar, "menuFile");
    course = addNamedMenu(bar, "menuCourse");
    session = addNamedMenu(bar, "menuSession");
    help = addNamedMenu(bar, "menuHelp");
}

void GradebookMenuBar::fillHelpMenu(QMenu *help, QAction *tallyoHelp, QAction *downloads, QAction *checkForUpdates)
{
    help->addAction(tallyoHelp);
    help->addSeparator();
    help->addAction(downloads);
    help->addAction(checkForUpdates);
}
