/*
 * Sets up the running-poll panel from its designer form and links the add and subtract buttons to
 * the increase and decrease timer actions' triggered signals. refreshUiOnStartVotes() zeroes the
 * count, shows the time buttons only when the vote timer's mode is not 0, shows the panel, and
 * starts a timer that copies the vote timer's time string into the label every m_refreshInterval
 * ms. refreshUiOnStopVotes() disables the buttons, hides the panel and stops the timer. The style
 * methods only resize and place the parts, in fixed pixels.
 */
#include "toolbar/pollingvotestatewidget.h"

#include "core/actionlist.h"
#include "core/votetimer.h"
#include "ui_pollingvotestatewidget.h"

#include <QEvent>

#include <QAction>
#include <QTimer>

PollingVoteStateWidget::PollingVoteStateWidget(ActionList *actionList, VoteTimer *voteTimer,
                                               IDesignStyle *designStyle, QWidget *parent)
    : QWidget(parent),
      m_ui(new Ui::PollingVoteStateWidget),
      m_actionList(actionList),
      m_voteTimer(voteTimer),
      m_designStyle(designStyle),
      m_refreshTimer(new QTimer(this))
{
    m_ui->setupUi(this);
    m_ui->timerLabel->setText(QStringLiteral("00:00"));
    // A missing action list or action leaves the matching button unconnected.
    QAction *increase = m_actionList ? m_actionList->action(ActionList::ActionIncreaseTimer) : nullptr;
    QAction *decrease = m_actionList ? m_actionList->action(ActionList::ActionDecreaseTimer) : nullptr;
    if (increase)
        m_ui->whiteFrame->addAction(increase);
    if (decrease)
        m_ui->whiteFrame->addAction(decrease);
    // Shows "   0" and keeps the panel hidden until a poll starts.
    setTotalVoteNumberLabel(0);
    hide();
    m_ui->addTimeButton->setEnabled(true);
    m_ui->subtractTimeButton->setEnabled(true);
    // The panel starts in the normal style's geometry.
    applyGeometry(true);

    connect(m_refreshTimer, &QTimer::timeout, this, &PollingVoteStateWidget::refreshLcd);
    if (increase)
        connect(m_ui->addTimeButton, &QToolButton::clicked, increase, &QAction::triggered);
    if (decrease)
        connect(m_ui->subtractTimeButton, &QToolButton::clicked, decrease, &QAction::triggered);
}

PollingVoteStateWidget::~PollingVoteStateWidget()
{
    delete m_ui;
}

// For example, 7 gives "   7"; a count over four digits is not cut.
void PollingVoteStateWidget::setTotalVoteNumberLabel(const int &count)
{
    m_ui->totalVoteNumberLabel->setText(QString::number(count).rightJustified(4, QLatin1Char(' ')));
}

void PollingVoteStateWidget::setRefreshInterval(int milliseconds)
{
    m_refreshInterval = milliseconds;
}

bool PollingVoteStateWidget::isRefreshing() const
{
    return m_refreshTimer->isActive();
}

void PollingVoteStateWidget::refreshUiOnStartVotes(bool isSppSession)
{
    Q_UNUSED(isSppSession)
    setTotalVoteNumberLabel(0);
    m_ui->addTimeButton->setEnabled(true);
    m_ui->subtractTimeButton->setEnabled(true);
    const bool countDown = m_voteTimer && m_voteTimer->getTimerMode() != 0;
    m_ui->addTimeButton->setVisible(countDown);
    m_ui->subtractTimeButton->setVisible(countDown);
    show();
    // Refreshing at once sets the label now rather than after the first 100 ms period.
    m_refreshTimer->start(m_refreshInterval);
    refreshLcd();
}

void PollingVoteStateWidget::refreshLcd()
{
    // Without a vote timer the label keeps its last text.
    if (m_voteTimer)
        m_ui->timerLabel->setText(m_voteTimer->getTimeString());
}

void PollingVoteStateWidget::refreshUiOnStopVotes()
{
    m_ui->addTimeButton->setEnabled(false);
    m_ui->subtractTimeButton->setEnabled(false);
    hide();
    m_refreshTimer->stop();
}

void PollingVoteStateWidget::switchNormalStyle()
{
    applyGeometry(true);
}

void PollingVoteStateWidget::switchSmallStyle()
{
    applyGeometry(false);
}

void PollingVoteStateWidget::applyGeometry(bool normal)
{
    // In the normal row, the time spans 3 to 83, the buttons span 86 to 98 as two stacked 12-pixel
    // squares, and the count spans 101 to 165, inside a 175-wide frame of the 186-wide panel. The
    // small style scales these to about three quarters.
    setFixedSize(normal ? QSize(186, 48) : QSize(140, 36));
    // The size first: a fixed size from the other style would clamp the geometry.
    const auto place = [](QWidget *widget, const QRect &rect) {
        widget->setFixedSize(rect.size());
        widget->move(rect.topLeft());
    };
    place(m_ui->whiteFrame, normal ? QRect(0, 4, 175, 40) : QRect(0, 3, 132, 30));
    place(m_ui->timerLabel, normal ? QRect(3, 12, 80, 24) : QRect(3, 9, 60, 18));
    // The count ends well inside the white box's rounded border.
    place(m_ui->totalVoteNumberLabel, normal ? QRect(101, 12, 64, 24) : QRect(75, 9, 49, 18));
    place(m_ui->addTimeButton, normal ? QRect(86, 12, 12, 12) : QRect(65, 9, 9, 9));
    place(m_ui->subtractTimeButton, normal ? QRect(86, 24, 12, 12) : QRect(65, 18, 9, 9));
}

QLabel *PollingVoteStateWidget::timerLabel() const { return m_ui->timerLabel; }
QLabel *PollingVoteStateWidget::totalVoteNumberLabel() const { return m_ui->totalVoteNumberLabel; }
QToolButton *PollingVoteStateWidget::addTimeButton() const { return m_ui->addTimeButton; }
QToolButton *PollingVoteStateWidget::subtractTimeButton() const { return m_ui->subtractTimeButton; }

void PollingVoteStateWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The form would put its sample time and count back: keep the live ones.
        const QString time = m_ui->timerLabel->text();
        const QString count = m_ui->totalVoteNumberLabel->text();
        m_ui->retranslateUi(this);
        m_ui->timerLabel->setText(time);
        m_ui->totalVoteNumberLabel->setText(count);
    }
    QWidget::changeEvent(event);
}
