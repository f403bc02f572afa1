#pragma once

#include <QString>

class QWidget;

// Asks for the name of a file to save. Linux file dialogs return the name as
// typed, so "moodle_export" would be saved without the extension the filter
// shows; the chosen name always ends with the filter's first extension.
class SaveFileChooser final
{
public:
    // The modal save dialog; an empty string when it was cancelled.
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                   const QString &filter);
    // The filter's first extension without the dot ("csv" for "Csv Files (*.csv)").
    static QString filterSuffix(const QString &filter);
    // The chosen name with the filter's extension added unless it already ends with it.
    static QString withFilterSuffix(const QString &chosen, const QString &filter);

private:
    SaveFileChooser() = default;
};
