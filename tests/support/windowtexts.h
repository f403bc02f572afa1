#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include <QList>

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
    // The texts of a window read in Portuguese that still read as one of its
    // English texts, and those that lost their own text for one both
    // languages write alike (a button relabelled "Next" that became "OK"
    // again), each as its key and text. `alike` names the texts that read
    // the same in both languages: names, signs, the course's data.
    static QStringList stillEnglish(const QMap<QString, QString> &english, const QMap<QString, QString> &portuguese,
                                    const std::function<bool(const QString &)> &alike);
    // Reads the windows in English, switches to the Portuguese catalogues
    // (the application's and Qt's) as the language choice does, reads them
    // again once the relabelling queued by the switch has run, switches back
    // and returns what stillEnglish finds on each window.
    static QStringList stillEnglishAfterSwitch(const QList<QWidget *> &windows,
                                               const std::function<bool(const QString &)> &alike);
};
