/*
 * Sets up a fixed-size help dialog from its form, closes it through the Close button, and
 * reapplies the form's texts when the application language changes.
 */
#include "lmsloginbb_whatisthis.h"
#include "ui_lmsloginbb_whatisthis.h"

#include <QEvent>
#include <QPushButton>

LmsLoginBB_WhatIsThis::LmsLoginBB_WhatIsThis(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_LmsLoginBB_WhatIsThis)
{
    ui->setupUi(this);
    // Locks the dialog at the size its form gave it.
    setFixedSize(size());
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

LmsLoginBB_WhatIsThis::~LmsLoginBB_WhatIsThis()
{
    delete ui;
}

void LmsLoginBB_WhatIsThis::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
