/*
 * Creates a centred "Polling stopped" label in a horizontal layout and starts hidden. The text is
 * set again on a language change so it follows the new translation.
 */
#include "toolbar/pollingstoppedstatewidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

PollingStoppedStateWidget::PollingStoppedStateWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    m_label = new QLabel(tr("Polling stopped"), this);
    m_label->setObjectName(QStringLiteral("statusStoppedLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    hide();
}

void PollingStoppedStateWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_label->setText(tr("Polling stopped"));
    QWidget::changeEvent(event);
}
