/*
 * Runs a save dialog and makes sure the returned name carries the extension named in the filter;
 * the dialog's default suffix and the final name both come from filterSuffix, so they agree.
 */
#include "platform/savefilechooser.h"

#include <QFileDialog>
#include <QRegularExpression>

QString SaveFileChooser::getSaveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                         const QString &filter)
{
    QFileDialog dialog(parent, caption, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the extension itself before it asks about overwriting,
    // so the question names the file that will really be replaced.
    dialog.setDefaultSuffix(filterSuffix(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return withFilterSuffix(dialog.selectedFiles().constFirst(), filter);
}

QString SaveFileChooser::filterSuffix(const QString &filter)
{
    // Captures the text after the first "*." up to a blank, ";", ")" or "*": "Csv Files (*.csv)"
    // gives "csv", "(*.tar.gz)" gives "tar.gz", and "All Files (*)" gives nothing.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;)*]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString SaveFileChooser::withFilterSuffix(const QString &chosen, const QString &filter)
{
    const QString suffix = filterSuffix(filter);
    // A blank name, or a filter without an extension, is returned unchanged.
    if (chosen.trimmed().isEmpty() || suffix.isEmpty())
        return chosen;
    // The comparison ignores case, so "Report.CSV" is kept as it is rather than becoming
    // "Report.CSV.csv".
    if (chosen.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        return chosen;
    return chosen + QLatin1Char('.') + suffix;
}
