/*
 * Builds the help dialog from its generated form and pins it to the form's laid-out size. Close
 * accepts the dialog, and a language change retranslates every text the form set.
 */
#include "lmsloginmoodle_whatisthis.h"
#include "ui_lmsloginmoodle_whatisthis.h"

#include <QEvent>
#include <QPushButton>

LmsLoginMoodle_WhatIsThis::LmsLoginMoodle_WhatIsThis(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_LmsLoginMoodle_WhatIsThis)
{
    ui->setupUi(this);
    // The size is fixed at whatever setupUi produced, so the text and picture keep the layout they
    // were designed in.
    setFixedSize(size());
    connect(ui->cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

LmsLoginMoodle_WhatIsThis::~LmsLoginMoodle_WhatIsThis()
{
    delete ui;
}

void LmsLoginMoodle_WhatIsThis::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
