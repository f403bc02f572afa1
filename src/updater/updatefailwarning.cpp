#include "updater/updatefailwarning.h"

#include "platform/loghandlers.h"
#include "platform/urlopener.h"
#include "settings/tallyovariables.h"
#include "updater/updatefailwarningform.h"

#include <QPushButton>
#include <QUrl>

UpdateFailWarning::UpdateFailWarning(TallyoVariables *variables, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_UpdateFailWarning)
    , variables(variables)
    , tryAgainButton(new QPushButton(tr("Try Again")))
    , downloadButton(new QPushButton(tr("Download Manually")))
{
    ui->setupUi(this);
    setWindowTitle(tr("Update error"));
    setWindowModality(Qt::ApplicationModal);
    ui->label_warn->setText(ui->label_warn->text().arg(variables->applicationDisplayName));
    setWindowFlags(windowFlags() ^ Qt::WindowContextHelpButtonHint);
    ui->buttonBox->addButton(tryAgainButton, QDialogButtonBox::AcceptRole);
    ui->buttonBox->addButton(QDialogButtonBox::Cancel);
    ui->buttonBox->addButton(downloadButton, QDialogButtonBox::RejectRole);
    connect(downloadButton, &QPushButton::clicked, this, &UpdateFailWarning::openTallyoSlot);
}

UpdateFailWarning::~UpdateFailWarning()
{
    delete ui;
}

QString UpdateFailWarning::homePage()
{
    return QStringLiteral("https://www.halvorn.com/");
}

void UpdateFailWarning::openTallyoSlot()
{
    TYO7_DEBUG() << "open Tallyo help page";
    UrlOpener::open(QUrl(homePage()));
}
