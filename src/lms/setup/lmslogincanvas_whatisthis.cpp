/*
 * Sets up a fixed-size help dialog from its form, closes it through the Close button, and
 * re-applies the form's texts whenever the application language changes.
 */
#include "lmslogincanvas_whatisthis.h"
#include "ui_lmslogincanvas_whatisthis.h"

#include <QEvent>
#include <QPushButton>

LmsLoginCanvas_WhatIsThis::LmsLoginCanvas_WhatIsThis(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_LmsLoginCanvas_WhatIsThis)
{
    ui->setupUi(this);
    // Locks the dialog at the size its form gave it, so it cannot be resized.
    setFixedSize(size());
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

LmsLoginCanvas_WhatIsThis::~LmsLoginCanvas_WhatIsThis()
{
    delete ui;
}

void LmsLoginCanvas_WhatIsThis::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
