#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The texts the report templates write themselves (headings, legends, sheet
// names), in the interface language. The makers put them beside the unpacked
// templates as "texts.xml", one entry per English text, which the templates'
// "tr" template reads; a text without an entry is written in English.
class ReportTexts final
{
    Q_DECLARE_TR_FUNCTIONS(ReportTexts)

public:
    static const QString fileName;

    // Every English text the templates translate.
    static QStringList sources();
    // The file's bytes for the current language.
    static QByteArray document();
    // Writes the file into folder; false, with the reason, when it could not.
    static bool write(const QString &folder, QString *error);
};
