#pragma once

#include <QString>

// One line of the settings CSV files (config.csv, global_config.csv,
// Options.csv): a double quote, the name, the three characters ",", the
// text, a double quote and a line feed.
class SettingsCsvLine final
{
public:
    // A line whose text can never break out of its line: line breaks become
    // blanks and a double quote inside the text is doubled.
    static QString format(const QString &name, const QString &text);
    // The same without doubling quotes, for files that nothing reads back.
    static QString formatUnquoted(const QString &name, const QString &text);
    // Takes a line apart (without its line end). The name is one or more word
    // characters; the text is read whole, commas included, and a doubled
    // quote inside it gives one quote. False when the line does not match.
    static bool parse(const QString &line, QString &name, QString &text);
};
