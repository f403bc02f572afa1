#include "toolbar/statuswidget.h"

#include "ui_statuswidget.h"

StatusWidget::StatusWidget(QWidget *parent) : QWidget(parent), m_ui(new Ui::StatusWidget)
{
    m_ui->setupUi(this);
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
