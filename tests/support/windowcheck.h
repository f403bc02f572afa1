#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class QWidget;

// What a person would see wrong in a shown window, found from the widgets
// themselves so that a test can assert it on the offscreen platform: texts
// that are missing, texts cut off by their widget, and widgets that stick out
// of their window.
namespace WindowCheck {

// The texts the window shows: its title, and the texts of its visible labels,
// buttons, tabs, group-box titles and table headers (mnemonic marks removed,
// rich text reduced to plain text, blanks collapsed).
QStringList visibleTexts(const QWidget *window);

// Each expected text that no visible text holds.
QStringList missingTexts(const QWidget *window, const QStringList &expected);

// Each visible label, button, tab or group-box title whose text needs more
// room than its widget gives it (an elided tab counts as cut off).
QStringList clippedTexts(const QWidget *window);

// Each visible widget that lies partly or wholly outside its window. Widgets
// inside a scroll area's viewport are left out: the viewport is there to show
// part of them.
QStringList widgetsOutside(const QWidget *window);

// All of the above at once; the failure message names every fault.
::testing::AssertionResult looksRight(const QWidget *window, const QStringList &expected = {});

// Shows the window and lets it settle, checks it as looksRight() does and
// saves its picture as saveIfAsked() does; the failure message starts with
// the picture's name.
::testing::AssertionResult shownRight(QWidget *window, const QStringList &expected, const QString &folder,
                                      const QString &name);

// Shows the window (if it is not yet) and lets the layouts settle.
void showAndSettle(QWidget *window);

// Saves the window's picture as `<folder>/<name>.png` when `folder` is not
// empty (the screenshot scripts name it); returns false only when a picture
// should have been written and was not.
bool saveIfAsked(QWidget *window, const QString &folder, const QString &name);

} // namespace WindowCheck
