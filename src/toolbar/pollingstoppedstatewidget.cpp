#include "toolbar/pollingstoppedstatewidget.h"

#include <QHBoxLayout>
#include <QLabel>

PollingStoppedStateWidget::PollingStoppedStateWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    auto *label = new QLabel(tr("Polling stopped"), this);
    label->setObjectName(QStringLiteral("statusStoppedLabel"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label, 0, Qt::AlignCenter);
    hide();
}
