/*
 * Builds the update-failure dialog from the shared form with its own texts, fills the product name
 * into the explanation, and adds three buttons. "Try Again" accepts, while Cancel and "Download
 * Manually" reject; the latter also opens a fixed home page.
 */
#include "updater/updatefailwarning.h"

#include "platform/loghandlers.h"
#include "platform/urlopener.h"
#include "settings/tallyovariables.h"
#include "updater/updatefailform.h"

#include <QPushButton>
#include <QUrl>

namespace {

// The window title's "Dialog" is translated in this context too.
const UpdateFailFormTexts kWarningTexts = {
    "UpdateFailWarning",
    "label_warnBold",
    "label_warn",
    QT_TRANSLATE_NOOP("UpdateFailWarning", "An error occurred during the update process."),
    QT_TRANSLATE_NOOP("UpdateFailWarning", "You can choose to try again to update, cancel updating, or quit and download %1 manually."),
    // Wraps, as the restore dialog's does: on one line it is wider than the dialog.
    true,
};

} // namespace

UpdateFailWarning::UpdateFailWarning(TallyoVariables *variables, QWidget *parent)
    : QDialog(parent)
    , ui(new UpdateFailForm(kWarningTexts))
    , variables(variables)
    , tryAgainButton(new QPushButton(tr("Try Again")))
    , downloadButton(new QPushButton(tr("Download Manually")))
{
    ui->setupUi(this);
    // Replaces the translated "Dialog" title that setupUi set.
    setWindowTitle(tr("Update error"));
    setWindowModality(Qt::ApplicationModal);
    // Only the explanation has a %1; the bold line takes no argument.
    ui->textLabel->setText(ui->textLabel->text().arg(variables->applicationDisplayName));
    setWindowFlags(windowFlags() ^ Qt::WindowContextHelpButtonHint);
    ui->buttonBox->addButton(tryAgainButton, QDialogButtonBox::AcceptRole);
    // The standard Cancel button has the reject role, so exec() returns 0 for it just as for
    // "Download Manually".
    ui->buttonBox->addButton(QDialogButtonBox::Cancel);
    ui->buttonBox->addButton(downloadButton, QDialogButtonBox::RejectRole);
    // The site opens in addition to the role's reject, so this button both opens the page and
    // closes the dialog.
    connect(downloadButton, &QPushButton::clicked, this, &UpdateFailWarning::openTallyoSlot);
    ui->fitToContents(this);
}

UpdateFailWarning::~UpdateFailWarning()
{
    delete ui;
}

// Fixed, not read from the variables as in the restore dialog.
QString UpdateFailWarning::homePage()
{
    return QStringLiteral("https://www.halvorn.com/");
}

void UpdateFailWarning::openTallyoSlot()
{
    TYO7_DEBUG() << "open Tallyo help page";
    UrlOpener::open(QUrl(homePage()));
}
