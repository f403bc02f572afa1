/*
 * Dialog showing one session's vote statistics: loadSessionStatisticsData runs
 * ParseSessionStatistics over the given history file and copies each figure into its form field.
 */
#include "activesessionstatistics.h"

#include "station/diagnostics/parsesessionstatistics.h"
#include "ui_activesessionstatistics.h"

#include <QEvent>

ActiveSessionStatistics::ActiveSessionStatistics(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::ActiveSessionStatistics)
{
    m_ui->setupUi(this);
    // Added before the dialog is first shown; it keeps the dialog above other windows.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

ActiveSessionStatistics::~ActiveSessionStatistics()
{
    // The dialog owns the form created in the constructor; form() hands out the same pointer
    // without passing ownership.
    delete m_ui;
}

void ActiveSessionStatistics::loadSessionStatisticsData(const QString &name, const QString &path)
{
    // The parser's text summary is not shown; only its separate figures fill the fields, and an
    // empty or unreadable path shows zeros.
    QString report;
    const ParseSessionStatistics statistics(name, path, report);
    m_ui->sessionName->setPlainText(statistics.sessionName());
    m_ui->totalLossesOfVotes->setPlainText(statistics.totalLossesOfVotes());
    m_ui->seqNumOfLosVotes->setPlainText(statistics.lostSequenceNumbers());
    m_ui->totalCountedVotes->setPlainText(statistics.totalCountedVotes());
    m_ui->totalCountedVotesAfterPollingStopped->setPlainText(statistics.totalReceivedWhilePollingOff());
    m_ui->totalRxVotes->setPlainText(statistics.totalReceivedVotes());
    m_ui->sessionRxHostoryFile->setPlainText(statistics.historyFilePath());
}

void ActiveSessionStatistics::changeEvent(QEvent *event)
{
    // The form's headings only: the figures sit in fields the form leaves empty.
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
