#pragma once

#include <QMap>
#include <QString>

class QWidget;

// Every text a window shows the instructor, as it reads on the screen at this
// moment, keyed by where it sits: the window title, label, button, group-box,
// tab and header texts, list entries, placeholder texts, combo-box entries, read-only text
// areas, menu titles and entries, and tool tips. Only what is visible on the
// window counts (the current page of a tab widget; boxes the window keeps for
// later are windows of their own). Accelerator marks are dropped and rich
// text is read as plain text.
class WindowTexts final
{
public:
    static QMap<QString, QString> of(QWidget *window);
    // True when the text holds a word of two or more Latin letters, so that
    // it can still be the English source.
    static bool hasWords(const QString &text);
};
