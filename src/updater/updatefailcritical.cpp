/*
 * Builds the restore-failure dialog from the shared update-fail form with its own texts and fills
 * the product name and a site link into them. It adds two buttons: "Try restore again" accepts,
 * and "Download Manually" rejects after opening the web site address.
 */
#include "updater/updatefailcritical.h"

#include "platform/loghandlers.h"
#include "platform/urlopener.h"
#include "settings/tallyovariables.h"
#include "updater/updatefailform.h"

#include <QPushButton>
#include <QUrl>

namespace {

// The window title's "Dialog" is translated in this context too.
const UpdateFailFormTexts kCriticalTexts = {
    "UpdateFailCritical",
    "label_failBold",
    "label_fail",
    QT_TRANSLATE_NOOP("UpdateFailCritical", "An error occurred while restoring %1 to a previous version."),
    QT_TRANSLATE_NOOP("UpdateFailCritical", "You can choose to try restore again or quit and manually download %1 from %2."),
    true,
};

} // namespace

UpdateFailCritical::UpdateFailCritical(TallyoVariables *variables, QWidget *parent)
    : QDialog(parent)
    , ui(new UpdateFailForm(kCriticalTexts))
    , variables(variables)
    , tryRestoreButton(new QPushButton(tr("Try restore again")))
    , downloadButton(new QPushButton(tr("Download Manually")))
{
    ui->setupUi(this);
    setWindowTitle(tr("Restore error"));
    // The bold text's %1 becomes the product name.
    ui->boldLabel->setText(ui->boldLabel->text().arg(variables->applicationDisplayName));
    // The link's target is the site address and its text is the host, both HTML-escaped so the
    // rich-text label shows them as written.
    const QString link = QStringLiteral("<a href='%1'>%2</a>")
                             .arg(variables->webSiteAddress.toHtmlEscaped(), variables->webSiteHost.toHtmlEscaped());
    // One arg call with two strings fills %1 and %2 in a single pass, so a "%2" inside the product
    // name is not replaced again.
    ui->textLabel->setText(ui->textLabel->text().arg(variables->applicationDisplayName, link));
    // The link is shown, not followed: "Download Manually" opens the site.
    ui->textLabel->setTextFormat(Qt::RichText);
    ui->textLabel->setOpenExternalLinks(false);
    // XOR toggles the context-help hint, clearing it when the flags already hold it.
    setWindowFlags(windowFlags() ^ Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);
    ui->buttonBox->addButton(tryRestoreButton, QDialogButtonBox::AcceptRole);
    ui->buttonBox->addButton(downloadButton, QDialogButtonBox::RejectRole);
    connect(downloadButton, &QPushButton::clicked, this, &UpdateFailCritical::openTallyoSlot);
    // Called after the buttons are added, because their widths count towards the size.
    ui->fitToContents(this);
}

UpdateFailCritical::~UpdateFailCritical()
{
    delete ui;
}

void UpdateFailCritical::openTallyoSlot()
{
    TYO7_DEBUG() << "open Tallyo help page";
    UrlOpener::open(QUrl(variables->webSiteAddress));
}
