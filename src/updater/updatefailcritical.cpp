#include "updater/updatefailcritical.h"

#include "platform/loghandlers.h"
#include "platform/urlopener.h"
#include "settings/tallyovariables.h"
#include "updater/updatefailcriticalform.h"

#include <QPushButton>
#include <QUrl>

UpdateFailCritical::UpdateFailCritical(TallyoVariables *variables, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_UpdateFailCritical)
    , variables(variables)
    , tryRestoreButton(new QPushButton(tr("Try restore again")))
    , downloadButton(new QPushButton(tr("Download Manually")))
{
    ui->setupUi(this);
    setWindowTitle(tr("Restore error"));
    ui->label_failBold->setText(ui->label_failBold->text().arg(variables->applicationDisplayName));
    const QString link = QStringLiteral("<a href='%1'>%2</a>")
                             .arg(variables->webSiteAddress.toHtmlEscaped(), variables->webSiteHost.toHtmlEscaped());
    ui->label_fail->setText(ui->label_fail->text().arg(variables->applicationDisplayName, link));
    // The link is shown, not followed: "Download Manually" opens the site.
    ui->label_fail->setTextFormat(Qt::RichText);
    ui->label_fail->setOpenExternalLinks(false);
    setWindowFlags(windowFlags() ^ Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);
    ui->buttonBox->addButton(tryRestoreButton, QDialogButtonBox::AcceptRole);
    ui->buttonBox->addButton(downloadButton, QDialogButtonBox::RejectRole);
    connect(downloadButton, &QPushButton::clicked, this, &UpdateFailCritical::openTallyoSlot);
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
