/*
 * Message boxes for the LMS log-in dialogs, each run modally and shown as plain text, plus the
 * single write-failure report for the wizard file. Also holds two small helpers: a check that the
 * wizard file exists under the working folder, and the split of a stored course choice.
 */
#include "lmsloginsupport.h"

#include "platform/error.h"
#include "roster/lmsconfig.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

void LmsLoginSupport::showBox(QWidget *parent, const QString &title, const QString &text,
                              const QString &informative, bool information, bool sheet)
{
    // A local box is used because exec() blocks until it is dismissed, so it is gone when showBox
    // returns.
    QMessageBox box(parent);
    if (sheet)
        box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    // Window-modal blocks only the parent's window, not the whole application.
    box.setWindowModality(Qt::WindowModal);
    if (information)
        box.setIcon(QMessageBox::Information);
    if (!title.isEmpty())
        box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // The informative label guesses its format; escaped text renders as written.
    if (!informative.isEmpty())
        box.setInformativeText(informative.toHtmlEscaped());
    box.exec();
}

void LmsLoginSupport::showWizardWriteFailure(QWidget *parent, bool &shown)
{
    // The caller keeps the flag, so repeated failures during one save or one run report once. The
    // flag is set before reporting, so a box that reenters the caller does not report twice.
    if (shown)
        return;
    shown = true;
    // Resolved against the current working folder, so the folder shown matches the one
    // wizardFileExists checks.
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("Resources"));
    Error::report(parent, tr("Error writing to disk"),
                    tr("%1 could not be written; your log-in settings were not saved.")
                        .arg(LMSConfig::LmsWizardFIleName),
                    folder);
}

QStringList LmsLoginSupport::storedChoice(const QString &stored)
{
    // Every part is kept, empty ones too: "C1||Bio" gives "C1", "" and "Bio", and an empty string
    // gives one empty part.
    return stored.split(QLatin1Char('|'));
}

bool LmsLoginSupport::wizardFileExists()
{
    // A relative check: changing the process's working folder changes which file is tested.
    return QFileInfo::exists(QDir::current().absoluteFilePath(QStringLiteral("Resources/") + LMSConfig::LmsWizardFIleName));
}
