/*
 * Dialog listing session names; selecting one parses that session's history file in the current
 * course and shows its figures. The settings passed to setSessionList supply the course path; with
 * no course path, the file path is empty and every figure reads 0.
 */
#include "sessionstatistics.h"

#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "station/diagnostics/parsesessionstatistics.h"
#include "ui_sessionstatistics.h"

#include <QEvent>

SessionStatistics::SessionStatistics(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::SessionStatistics)
{
    m_ui->setupUi(this);
    // qOverload picks the two-item overload, because sessionChanged also exists in a form that
    // takes a name.
    connect(m_ui->listSessionWidget, &QListWidget::currentItemChanged, this,
            qOverload<QListWidgetItem *, QListWidgetItem *>(&SessionStatistics::sessionChanged));
}

SessionStatistics::~SessionStatistics()
{
    delete m_ui;
}

void SessionStatistics::setSessionList(QStringList names, TallyoSettings *settings)
{
    m_ui->listSessionWidget->clear();
    m_ui->listSessionWidget->addItems(names);
    m_settings = settings;
}

void SessionStatistics::sessionChanged(QListWidgetItem *current, QListWidgetItem *)
{
    // A null current item is ignored.
    if (current)
        sessionChanged(current->text());
}

QString SessionStatistics::historyFilePath(TallyoSettings *settings, const QString &sessionName)
{
    if (!settings || settings->getCurrentCoursePath().isEmpty())
        return QString();
    // "/c/Bio" and "Lab3" give "/c/Bio/SessionData/Lab3.hex".
    return settings->getCurrentCoursePath() + "/" + "SessionData" + "/" + sessionName + ".hex";
}

void SessionStatistics::sessionChanged(const QString &name)
{
    if (name.isEmpty())
        return;
    QString report;
    // The parser's text summary is discarded; only its figures fill the form.
    const ParseSessionStatistics statistics(name, historyFilePath(m_settings, name), report);
    m_ui->sessionName->setPlainText(statistics.sessionName());
    m_ui->totalLossesOfVotes->setPlainText(statistics.totalLossesOfVotes());
    m_ui->seqNumOfLosVotes->setPlainText(statistics.lostSequenceNumbers());
    m_ui->totalCountedVotes->setPlainText(statistics.totalCountedVotes());
    m_ui->totalCountedVotesAfterPollingStopped->setPlainText(statistics.totalReceivedWhilePollingOff());
    m_ui->totalRxVotes->setPlainText(statistics.totalReceivedVotes());
    m_ui->sessionRxHostoryFile->setPlainText(statistics.historyFilePath());
    TYO7_DEBUG() << "Session selected:" << name;
}

void SessionStatistics::changeEvent(QEvent *event)
{
    // The form's headings only: the figures sit in fields the form leaves empty.
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
