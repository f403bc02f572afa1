/*
 * Implements the floating toolbar dialog. The constructor builds the child widgets, makes the
 * window frameless and on top, and assembles two stacks: a page stack (status page 0, controls
 * page 1) and a panel stack (vote panel 0, stopped panel 1). It then picks the size style from
 * settings, places the window and starts a timer that keeps it on a screen. setWidgetLayout maps a
 * Layout number to one apply helper, which switches pages, sets visibility and polling flags on
 * the children and re-polishes the style. Mouse handlers drag the window, and a window close is
 * routed to the Quit action.
 */
#include "toolbar/tallyolite.h"

#include "core/actionlist.h"
#include "platform/loghandlers.h"
#include "platform/cocoaalwaysontop.h"
#include "settings/tallyosettings.h"
#include "toolbar/idesignstyle.h"
#include "toolbar/leftbar.h"
#include "toolbar/pollingstoppedstatewidget.h"
#include "toolbar/pollingvotestatewidget.h"
#include "toolbar/qtdesktopgeometry.h"
#include "toolbar/statuswidget.h"
#include "toolbar/votecontrolwidget.h"
#include "ui_tallyolite.h"
#include "votemodel/ivotesession.h"
#include "votemodel/ivotesessionstack.h"
#include "votemodel/totalanswers.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>

namespace {
// Numbers the state machine passes to setWidgetLayout. Any value not listed here, 0 included,
// falls to the default layout, which shows the controls page.
enum Layout {
    LayoutDefault = 0,
    LayoutScanning = 1,
    LayoutSearching = 2,
    LayoutConnecting = 3,
    LayoutPolling = 4,
    LayoutStopped = 5,
    LayoutRollCall = 6,
    LayoutFrequencyAlert = 7,
    LayoutClosing = 8,
};
}

// When no desktop geometry is given, a QtDesktopGeometry parented to the dialog is created, so Qt
// deletes it with the dialog.
TallyoLite::TallyoLite(QApplication *application, IVoteSessionStack *voteSessionStack,
                       SessionsParameters *sessionsParameters, TallyoSettings *settings, ActionList *actionList,
                       VoteTimer *voteTimer, BaseManagementEventsQt *baseEvents, IDesignStyle *designStyle,
                       QWidget *parent, IDesktopGeometry *desktop)
    : QDialog(parent),
      m_voteControlWidget(nullptr),
      m_application(application),
      m_actionList(actionList),
      m_voteSessionStack(voteSessionStack),
      m_ui(new Ui::TallyoLite),
      m_sessionsParameters(sessionsParameters),
      m_voteTimer(voteTimer),
      m_baseEvents(baseEvents),
      m_designStyle(designStyle),
      m_settings(settings),
      m_desktop(desktop ? desktop : new QtDesktopGeometry(this))
{
    // Child widgets must exist before assembleLayouts puts them in place. The position taken here
    // is provisional: setDefaultSizeAndPosition overwrites m_originalPosition further down.
    createChildren(baseEvents);
    m_originalPosition = pos();
    m_checkTimer = new QTimer(this);

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    CocoaAlwaysOnTop(this, CocoaAlwaysOnTop::OnTopNonactivatingNoTitleBar);
    setObjectName(QStringLiteral("TallyoLiteGUI"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_ui->setupUi(this);

    assembleLayouts();
    // A false or zero toolbar size in settings selects the small style; with no settings the
    // normal style is used, matching updateToolBarSize.
    if (m_settings && !m_settings->getToolBarSize())
        switchSmallStyle();
    else
        switchNormalStyle();

    setDefaultSizeAndPosition();
    // Starts hidden. setMinimized(false) reapplies m_currentLayout, still 0, so the default layout
    // makes the controls page current. Nothing moves, because pos() already equals the
    // m_originalPosition just stored.
    setDisplayWin(false);
    setMinimized(false);
    // Every 2000 ms the timer calls sendTopForRunning, which does nothing while displayWin is
    // false.
    m_checkTimer->start(DefaultCheckIntervalMs);
    connectSignals();
    // refreshDesktopSnapshot copies m_originalPosition into m_x and m_y, so the logged snapshot
    // shows the final starting place.
    refreshDesktopSnapshot();
    logSnapshot();
}

TallyoLite::~TallyoLite()
{
    delete m_ui;
}

void TallyoLite::createChildren(BaseManagementEventsQt *baseEvents)
{
    m_voteControlWidget =
        new VoteControlWidget(m_sessionsParameters, m_settings, m_actionList, baseEvents, m_designStyle, this);
    // The page stack is created without a parent; addLayout on the main layout takes ownership of
    // it. The other children are owned through their Qt parents.
    m_mainLayout = new QHBoxLayout(this);
    m_leftBar = new LeftBar(m_actionList, m_designStyle, this, this);
    m_controlsPage = new QWidget(this);
    m_pageStack = new QStackedLayout;
    m_mainLayout->addLayout(m_pageStack);
    m_statusWidget = new StatusWidget(this);
    m_panelStack = new QStackedWidget(m_controlsPage);
    m_pollingVoteStateWidget = new PollingVoteStateWidget(m_actionList, m_voteTimer, m_designStyle, m_panelStack);
    m_pollingStoppedStateWidget = new PollingStoppedStateWidget(m_panelStack);
    m_controlsLayout = new QHBoxLayout(m_controlsPage);
}

void TallyoLite::assembleLayouts()
{
    // The left bar sits first in the main layout, then the page stack. Index 0 of the page stack
    // is the status page and index 1 the controls page, and the apply helpers and
    // isStatusPageCurrent rely on these indices.
    m_mainLayout->insertWidget(0, m_leftBar);
    m_pageStack->addWidget(m_statusWidget);
    m_pageStack->addWidget(m_controlsPage);
    m_pageStack->setCurrentIndex(0);
    m_controlsLayout->addWidget(m_voteControlWidget, 0, Qt::AlignCenter);
    m_controlsLayout->addWidget(m_panelStack, 0, Qt::AlignCenter);
    m_panelStack->addWidget(m_pollingVoteStateWidget);
    m_panelStack->addWidget(m_pollingStoppedStateWidget);
    // The panel stays hidden until a poll starts.
    m_panelStack->hide();
    for (QBoxLayout *layout : {static_cast<QBoxLayout *>(m_mainLayout), static_cast<QBoxLayout *>(m_controlsLayout)}) {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_pageStack->setSpacing(0);
    m_pageStack->setContentsMargins(0, 0, 0, 0);
    // With a fixed size constraint the dialog follows its content's size hint, so showing the
    // polling panel widens the window; moveIfOffScreen deals with that.
    m_mainLayout->setSizeConstraint(QLayout::SetFixedSize);
}

void TallyoLite::connectSignals()
{
    // The lambda calls sendTopForRunning with its default argument, since timeout carries no
    // value.
    connect(m_checkTimer, &QTimer::timeout, this, [this] { sendTopForRunning(); });
    if (m_settings) {
        connect(m_settings, &TallyoSettings::settingsUpdatedSignal, this, &TallyoLite::updateToolBarSize);
        connect(m_settings, &TallyoSettings::resetLocationSignal, this, &TallyoLite::resetLocationSlot);
    }
    connect(m_desktop, &IDesktopGeometry::screenCountChanged, this, &TallyoLite::desktopDisplayScreenCountChanged);
    connect(m_desktop, &IDesktopGeometry::resized, this, &TallyoLite::desktopResized);
    connect(m_desktop, &IDesktopGeometry::workAreaResized, this, &TallyoLite::desktopWorkAreaResized);
}

void TallyoLite::desktopResized(int) {}
void TallyoLite::desktopWorkAreaResized(int) {}

void TallyoLite::setCheckInterval(int milliseconds)
{
    // start on a running timer restarts it with the new period.
    m_checkTimer->start(milliseconds);
}

// Hiding takes effect at once. When set to true, the window is repainted and pulled back onto a
// screen if it has left all of them.
void TallyoLite::setDisplayWin(bool display)
{
    m_displayWin = display;
    if (!display) {
        hide();
        return;
    }
    repaint();
    validateToolbarPosition();
}

void TallyoLite::setPolling(bool polling)
{
    m_polling = polling;
}

// Minimizing hides the controls page, the status widget and the vote control. Un-minimizing shows
// only the vote control; reapplying the current layout then restores the rest of that state's
// visibility.
void TallyoLite::setMinimized(bool minimized)
{
    m_minimized = minimized;
    TYO7_DEBUG() << "setMinimized()" << (minimized ? "true" : "false");
    m_leftBar->setMinimized(minimized);
    if (minimized) {
        m_controlsPage->hide();
        m_statusWidget->hide();
        m_voteControlWidget->hide();
    } else {
        m_voteControlWidget->show();
    }
    setWidgetLayout(m_currentLayout);
    // Re-evaluates the style sheet so any rule that depends on the changed state takes effect.
    repolish();
}

void TallyoLite::repolish()
{
    style()->unpolish(this);
    style()->polish(this);
    update();
}

bool TallyoLite::isStatusPageCurrent() const
{
    return m_pageStack->currentIndex() == 0;
}

void TallyoLite::showStatus(const QString &text)
{
    m_statusWidget->setStatusText(text);
}

// Only layouts that show a status line have a text. All others give an empty string, which
// changeEvent uses to decide whether to rewrite the status.
QString TallyoLite::statusTextFor(int layout)
{
    switch (layout) {
    case LayoutScanning:
        return tr("Scanning frequency ...");
    case LayoutSearching:
        return tr("Searching for a base...");
    case LayoutConnecting:
        return tr("Base found. Connecting...");
    case LayoutRollCall:
        return tr("Roll call");
    case LayoutClosing:
        return tr("Closing ...");
    default:
        return QString();
    }
}

void TallyoLite::setWidgetLayout(const int &layout)
{
    // Stored before dispatch so that setMinimized and changeEvent can reapply it later. isSpp is
    // false when there is no session stack.
    m_currentLayout = layout;
    const bool isSpp = m_voteSessionStack && m_voteSessionStack->isSppSession();
    switch (layout) {
    case LayoutScanning:
        // Scanning only selects the status page and sets its text. Visibility is left as the
        // previous layout set it.
        m_pageStack->setCurrentIndex(0);
        showStatus(statusTextFor(layout));
        break;
    case LayoutSearching:
        applySearchLayout("toolbar searching", statusTextFor(layout));
        break;
    case LayoutConnecting:
        applySearchLayout("toolbar connecting", statusTextFor(layout));
        break;
    case LayoutPolling:
        applyPollingLayout(isSpp);
        break;
    case LayoutStopped:
        applyStoppedLayout();
        break;
    case LayoutRollCall:
        applyRollCallLayout();
        break;
    case LayoutFrequencyAlert:
        applyFrequencyAlertLayout();
        break;
    case LayoutClosing:
        applyClosingLayout();
        break;
    default:
        applyDefaultLayout();
        break;
    }
}

void TallyoLite::applySearchLayout(const char *debugText, const QString &status)
{
    TYO7_DEBUG() << debugText;
    m_pageStack->setCurrentIndex(0);
    showStatus(status);
    // While minimized, only the page and its text change, so the toolbar stays collapsed.
    if (m_minimized)
        return;
    m_statusWidget->show();
    m_voteControlWidget->setVisible(true);
    m_controlsPage->hide();
}

void TallyoLite::applyPollingLayout(bool isSpp)
{
    // Remembers the place before the panel widens the window, so the default layout can return to
    // it later.
    m_originalPosition = pos();
    m_polling = true;
    m_voteControlWidget->refreshUiOnStartVotes(isSpp);
    m_pollingVoteStateWidget->refreshUiOnStartVotes(isSpp);
    // The layout runs after the poll has started, and answers already
    // waiting may have been counted (and shown) before it: show what the
    // poll holds, not the panel's fresh 0.
    m_pollingVoteStateWidget->setTotalVoteNumberLabel(currentPollVoteCount());
    // While minimized, the vote control and controls page are shown again for the poll, though
    // m_minimized stays true.
    if (m_minimized) {
        m_voteControlWidget->show();
        m_controlsPage->show();
    }
    repolish();
    m_voteControlWidget->setPolling(true);
    m_leftBar->setPolling(true);
    m_panelStack->setCurrentIndex(0);
    m_panelStack->show();
    // After the current event, when the panel has made the window wider.
    QMetaObject::invokeMethod(this, &TallyoLite::moveIfOffScreen, Qt::QueuedConnection);
}

void TallyoLite::applyStoppedLayout()
{
    // Keeps the current page; it hides the panel and shows the controls page even when minimized.
    m_polling = false;
    m_voteControlWidget->refreshUiOnStopVotes();
    m_pollingVoteStateWidget->refreshUiOnStopVotes();
    m_panelStack->hide();
    m_controlsPage->show();
    repolish();
}

void TallyoLite::applyRollCallLayout()
{
    m_pageStack->setCurrentIndex(0);
    showStatus(statusTextFor(LayoutRollCall));
    if (!m_minimized) {
        m_statusWidget->show();
        m_panelStack->hide();
        m_leftBar->setPolling(true);
    }
    m_polling = false;
    repolish();
}

void TallyoLite::applyFrequencyAlertLayout()
{
    // The frequency alert only marks the left bar as polling and disables the vote control; the
    // page and panel stay as they were.
    m_originalPosition = pos();
    m_leftBar->setPolling(true);
    m_voteControlWidget->disableControl();
}

void TallyoLite::applyClosingLayout()
{
    TYO7_DEBUG() << "Showing 'Closing' on' toolbar";
    showStatus(statusTextFor(LayoutClosing));
    m_pageStack->setCurrentIndex(0);
    if (!m_minimized) {
        m_statusWidget->show();
        m_voteControlWidget->hide();
        m_controlsPage->hide();
    }
    // A later default layout then sees pos() differ from (0,0) and runs (0,0) through the sanity
    // check. If (0,0) lies on a screen the toolbar moves there; otherwise it moves to the default
    // position.
    m_originalPosition = QPoint(0, 0);
}

void TallyoLite::applyDefaultLayout()
{
    // Example: moveIfOffScreen pushed the window left during a poll but stored the earlier place,
    // so here the window moves back. The place is checked first in case the screens changed
    // meanwhile.
    if (pos() != m_originalPosition) {
        int x = m_originalPosition.x();
        int y = m_originalPosition.y();
        sanityCheckCoordinateAndChokeToLimit(x, y);
        m_originalPosition = QPoint(x, y);
        move(m_originalPosition);
    }
    m_polling = false;
    m_pageStack->setCurrentIndex(1);
    m_voteControlWidget->refreshWindowForVote();
    m_panelStack->hide();
    m_voteControlWidget->setPolling(false);
    m_leftBar->setPolling(false);
    m_voteControlWidget->setVisible(!m_minimized);
    m_controlsPage->setVisible(!m_minimized);
    repolish();
}

int TallyoLite::currentPollVoteCount() const
{
    // Without a current session, or without its answers, the count is 0. The total is narrowed to
    // int.
    if (!m_voteSessionStack || !m_voteSessionStack->isCurrentVoteSessionSet())
        return 0;
    IVoteSession *session = m_voteSessionStack->currentVoteSession();
    if (!session || !session->ptrTotalAnswers())
        return 0;
    return int(session->ptrTotalAnswers()->getTotalNumberOfVotes());
}

// The session's total is read again rather than incremented by one, so the label always matches
// the poll's own count.
void TallyoLite::newVoteReceived(QString clickerID)
{
    Q_UNUSED(clickerID)
    m_pollingVoteStateWidget->setTotalVoteNumberLabel(currentPollVoteCount());
}

void TallyoLite::switchNormalStyle()
{
    // The normal and small switches restyle each child and replace the dialog's sheet. The SPP and
    // non-SPP variants below replace only the dialog's sheet, and the non-SPP ones reuse the
    // normal and small sheets.
    m_leftBar->switchNormalStyle();
    m_statusWidget->switchNormalStyle();
    m_voteControlWidget->switchNormalStyle();
    m_pollingVoteStateWidget->switchNormalStyle();
    if (m_designStyle)
        setStyleSheet(m_designStyle->getNormalStyleSheet());
}

void TallyoLite::switchSmallStyle()
{
    m_leftBar->switchSmallStyle();
    m_statusWidget->switchSmallStyle();
    m_voteControlWidget->switchSmallStyle();
    m_pollingVoteStateWidget->switchSmallStyle();
    if (m_designStyle)
        setStyleSheet(m_designStyle->getSmallStyleSheet());
}

void TallyoLite::switchSppNormalStyle()
{
    if (m_designStyle)
        setStyleSheet(m_designStyle->getSppNormalStyleSheet());
}

void TallyoLite::switchSppSmallStyle()
{
    if (m_designStyle)
        setStyleSheet(m_designStyle->getSppSmallStyleSheet());
}

void TallyoLite::switchNoneSppNormalStyle()
{
    if (m_designStyle)
        setStyleSheet(m_designStyle->getNormalStyleSheet());
}

void TallyoLite::switchNoneSppSmallStyle()
{
    if (m_designStyle)
        setStyleSheet(m_designStyle->getSmallStyleSheet());
}

void TallyoLite::updateToolBarSize()
{
    // With no settings the normal style is used, the same choice the constructor makes.
    if (!m_settings || m_settings->getToolBarSize())
        switchNormalStyle();
    else
        switchSmallStyle();
}

void TallyoLite::sendTopForRunning(bool)
{
    // On each timer tick, acts only while the toolbar is displayed.
    if (!m_displayWin)
        return;
    repaint();
    validateToolbarPosition();
}

void TallyoLite::reInit()
{
    m_voteControlWidget->reInit();
}

bool TallyoLite::event(QEvent *event)
{
    // While the window is minimized, every event goes straight to QDialog.
    if (windowState() & Qt::WindowMinimized)
        return QDialog::event(event);
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowActivate && type != QEvent::WindowDeactivate)
        return QDialog::event(event);
    // On activation or deactivation the style is re-polished. On deactivation a displayed toolbar
    // is also pulled back onto a screen. These events are then reported as handled whatever
    // QDialog returns.
    repolish();
    if (type == QEvent::WindowDeactivate && m_displayWin) {
        repaint();
        validateToolbarPosition();
    }
    QDialog::event(event);
    return true;
}

void TallyoLite::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Offset from the frame's top-left to the cursor, so the drag keeps the grabbed point under
    // the cursor. Example: a press at (500,300) with the frame at (450,280) gives (50,20); moving
    // the cursor to (700,400) then moves the window to (650,380).
    m_dragOffset = event->screenPos().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void TallyoLite::mouseMoveEvent(QMouseEvent *event)
{
    // Any held button drags, using the offset from the last left press.
    if (event->buttons() != Qt::NoButton) {
        move(event->screenPos().toPoint() - m_dragOffset);
        event->accept();
    }
    update();
}

void TallyoLite::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    TYO7_DEBUG() << "Release";
    // The dropped place becomes the one the default layout returns to. It reaches settings only
    // through windowClosing.
    m_originalPosition = pos();
}

void TallyoLite::keyPressEvent(QKeyEvent *event)
{
    // Neither Escape nor Return may close or accept the toolbar.
    if (event->key() == Qt::Key_Escape)
        event->ignore();
}

void TallyoLite::closeEvent(QCloseEvent *event)
{
    // Left to Qt, the last window's close would end the process at once and
    // the running question's votes with it.
    event->ignore();
    // Without an action list or a Quit action, the ignored close does nothing and the window stays
    // open.
    QAction *quit = m_actionList ? m_actionList->action(ActionList::ActionQuitApplication) : nullptr;
    if (quit)
        quit->trigger();
}

void TallyoLite::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (!m_designStyle)
        return;
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void TallyoLite::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Retranslates first, then rewrites the status only for layouts that have a status text.
        m_ui->retranslateUi(this);
        // The status line holds a text of the current layout: say it again.
        const QString status = statusTextFor(m_currentLayout);
        if (!status.isEmpty())
            showStatus(status);
    }
    QDialog::changeEvent(event);
}
