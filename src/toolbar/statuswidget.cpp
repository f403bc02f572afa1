#include "toolbar/statuswidget.h"

#include "ui_statuswidget.h"

#include <QEvent>

StatusWidget::StatusWidget(QWidget *parent) : QWidget(parent), m_ui(new Ui::StatusWidget)
{
    m_ui->setupUi(this);
    // Longer texts (and other languages) take a second line instead of being cut.
    m_ui->statusLabel->setWordWrap(true);
    setProperty("statusText", tr("Initializing"));
}

StatusWidget::~StatusWidget()
{
    delete m_ui;
}

void StatusWidget::setStatusText(const QString &text)
{
    m_statusText = text;
    m_ui->statusLabel->setText(text);
    emit statusTextChanged();
}

void StatusWidget::switchNormalStyle()
{
    applySize(174, 48);
}

void StatusWidget::switchSmallStyle()
{
    applySize(130, 36);
}

void StatusWidget::applySize(int width, int height)
{
    setFixedSize(width, height);
    m_ui->statusLabel->setGeometry(0, 0, width, height);
    m_ui->statusLabel->setFixedSize(width, height);
}

void StatusWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The form's own texts in the new language; the status line keeps
        // whatever the toolbar says now (it says it again itself).
        m_ui->retranslateUi(this);
        m_ui->statusLabel->setText(m_statusText);
    }
    QWidget::changeEvent(event);
}
