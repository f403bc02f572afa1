/*
 * Builds and drives the toolbar's voting controls: a start/stop button whose drop-down menu picks
 * the next question's type, a chart button, an options button and an anonymity label. The
 * constructor wires the buttons to ActionList actions, fills m_entriesByMode from
 * VoteConstantsQt's type names, then selects Multiple Choice. Every type choice, whether from the
 * menu, a remote left/right command or reInit, passes through modeSelected, which records it in
 * m_selectedMode and in the shared SessionsParameters. While m_polling is set, type changes are
 * ignored; the refresh and setPolling calls switch the buttons between the session and idle
 * states.
 */
#include "toolbar/votecontrolwidget.h"

#include "core/actionlist.h"
#include "core/basemanagementeventsqt.h"
#include "core/sessionsparameters.h"
#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "ui_votecontrolwidget.h"
#include "votemodel/voteconstantsqt.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QIcon>
#include <QMenu>

VoteControlWidget::VoteControlWidget(SessionsParameters *sessionsParameters, TallyoSettings *settings,
                                     ActionList *actionList, BaseManagementEventsQt *baseEvents,
                                     IDesignStyle *designStyle, QWidget *parent)
    : QWidget(parent),
      m_ui(new Ui::VoteControlWidget),
      m_sessionsParameters(sessionsParameters),
      m_settings(settings),
      m_actionList(actionList),
      m_baseEvents(baseEvents),
      m_designStyle(designStyle)
{
    m_ui->setupUi(this);
    setFocusPolicy(Qt::NoFocus);
    m_ui->voteTriggerButton->setEnabled(true);
    m_ui->voteTriggerButton->setFocus();
    m_ui->voteTriggerButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_ui->voteTriggerButton->setIcon(QIcon(QStringLiteral(":/Styles/White/Large/empty.svg")));
    m_ui->APModeLabel->hide();
    m_ui->optionToolButton->setToolTip(tr("View toolbar options"));

    // If there is no action list, or it has no action for an id, the button simply gets no action;
    // connectControls makes the same checks.
    if (m_actionList) {
        if (QAction *startStop = m_actionList->action(ActionList::ActionStartStop))
            m_ui->voteTriggerButton->addAction(startStop);
        if (QAction *showHide = m_actionList->action(ActionList::ActionShowHideChart))
            m_ui->showBarchartToolButton->addAction(showHide);
    }
    m_ui->voteTriggerButton->setContextMenuPolicy(Qt::NoContextMenu);
    m_ui->showBarchartToolButton->setContextMenuPolicy(Qt::NoContextMenu);

    connectControls();
    createVoteModeMenu();
    // Read after createVoteModeMenu but before attachVoteModeMenu, which uses it to decide whether
    // the button gets the type menu; without settings, the menu is attached.
    m_mcPollingOnly = m_settings && m_settings->getMcPollingOnly();
    attachVoteModeMenu();
    fillOptionMenu();
    // value() gives null when Multiple Choice has no entry, and selectEntry then does nothing, so
    // m_selectedMode keeps its default.
    selectEntry(m_entriesByMode.value(IVoteConstants::MultipleChoice));
    if (m_sessionsParameters)
        m_sessionsParameters->m_anonymous = false;
    applyGeometry(true);
}

VoteControlWidget::~VoteControlWidget()
{
    delete m_ui;
}

void VoteControlWidget::connectControls()
{
    // on_voteTriggerButton_clicked(), on_showBarchartToolButton_clicked() and
    // on_optionToolButton_clicked() are fed from the buttons by the form's
    // connection by name.
    if (m_actionList) {
        if (QAction *startStop = m_actionList->action(ActionList::ActionStartStop))
            connect(this, SIGNAL(on_voteTriggerButton_clicked()), startStop, SIGNAL(triggered()));
        if (QAction *showHide = m_actionList->action(ActionList::ActionShowHideChart))
            connect(this, SIGNAL(on_showBarchartToolButton_clicked()), showHide, SIGNAL(triggered()));
        if (QAction *anonymous = m_actionList->action(ActionList::ActionAnonymousPolling))
            connect(anonymous, &QAction::toggled, this, &VoteControlWidget::anonymusClicked);
    }
    connect(this, &VoteControlWidget::on_voteTriggerButton_clicked, this, &VoteControlWidget::voteSessionChanged);
    connect(m_ui->voteTriggerButton, &QToolButton::clicked, this, &VoteControlWidget::startStopClicked);
    // In MenuButtonPopup mode only the arrow opens the menu; this connection makes a click on the
    // button body open the option menu too.
    connect(m_ui->optionToolButton, &QToolButton::clicked, m_ui->optionToolButton, &QToolButton::showMenu);
    connect(m_ui->optionToolButton, &QToolButton::clicked, this, &VoteControlWidget::vclicked);
    // Remote left/right commands step through the question types in the same way as the arrow
    // handlers below.
    if (m_baseEvents) {
        connect(m_baseEvents, &BaseManagementEventsQt::instructorRemoteCommandLeftSignal, this,
                &VoteControlWidget::leftArrowClicked);
        connect(m_baseEvents, &BaseManagementEventsQt::instructorRemoteCommandRightSignal, this,
                &VoteControlWidget::rightArrowClicked);
    }
}

void VoteControlWidget::createVoteModeMenu()
{
    // The menu is a child of the start/stop button and the group a child of the widget, so Qt
    // deletes both with their parents; exclusivity means that checking one entry unchecks the
    // previous one.
    m_voteModeMenu = new QMenu(m_ui->voteTriggerButton);
    m_voteModeGroup = new QActionGroup(this);
    m_voteModeGroup->setExclusive(true);
    // QMap iterates in ascending key order, so both the menu order and the arrow cycle over
    // m_entriesByMode follow the order of the mode values.
    const QMap<int, QString> names = VoteConstantsQt().getVoteModeHumanReadableList();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // Self-paced is never offered in the menu; refreshUiOnStartVotes only writes its name on
        // the button for a self-paced session.
        if (it.key() == IVoteConstants::SelfPaced)
            continue;
        QAction *entry = nullptr;
        // The Long Answer entry is created without a place in the menu: it is in m_entriesByMode,
        // and so in the arrow cycle, from the start, but it appears in the menu only after
        // updateVoteModeMenu(true) adds it.
        if (it.key() == IVoteConstants::LongAnswer) {
            entry = new QAction(it.value(), this);
            m_longAnswerAction = entry;
        } else {
            entry = m_voteModeMenu->addAction(it.value());
        }
        entry->setCheckable(true);
        m_voteModeGroup->addAction(entry);
        m_entriesByMode.insert(it.key(), entry);
    }
    connect(m_voteModeMenu, &QMenu::triggered, this, &VoteControlWidget::modeSelected);
}

void VoteControlWidget::attachVoteModeMenu()
{
    // Under Multiple Choice polling only, the button has no type menu, and the arrow handlers also
    // refuse to cycle.
    m_ui->voteTriggerButton->setMenu(m_mcPollingOnly ? nullptr : m_voteModeMenu);
    m_ui->voteTriggerButton->setPopupMode(QToolButton::MenuButtonPopup);
}

void VoteControlWidget::fillOptionMenu()
{
    if (!m_actionList || !m_actionList->toolbarMenu)
        return;
    m_ui->optionToolButton->setMenu(m_actionList->toolbarMenu);
    m_ui->optionToolButton->setPopupMode(QToolButton::MenuButtonPopup);
    for (ActionList::ActionIds id : qAsConst(m_actionList->toolbarMenuIds)) {
        if (QAction *action = m_actionList->action(id))
            m_ui->optionToolButton->addAction(action);
    }
}

void VoteControlWidget::selectEntry(QAction *entry)
{
    if (!entry)
        return;
    // modeSelected runs before the check mark moves; while polling it changes nothing, yet the
    // entry still becomes checked and active in the menu.
    modeSelected(entry);
    entry->setChecked(true);
    m_voteModeMenu->setActiveAction(entry);
}

void VoteControlWidget::modeSelected(QAction *entry)
{
    if (m_polling)
        return;
    // The reverse lookup walks the map by value. An entry that is null or no longer mapped, such
    // as Long Answer after updateVoteModeMenu(false), falls back to Multiple Choice, while the
    // button still shows a non-null entry's text.
    int mode = IVoteConstants::MultipleChoice;
    for (auto it = m_entriesByMode.cbegin(); it != m_entriesByMode.cend(); ++it) {
        if (it.value() == entry) {
            mode = it.key();
            break;
        }
    }
    m_selectedMode = IVoteConstants::VoteMode(mode);
    if (m_sessionsParameters)
        m_sessionsParameters->m_voteMode = mode;
    if (entry)
        m_ui->voteTriggerButton->setText(entry->text());
}

void VoteControlWidget::leftArrowClicked()
{
    // During polling or under Multiple Choice polling only, the remote command is dropped; an
    // empty map leaves nothing to step to.
    if (m_polling || m_mcPollingOnly || m_entriesByMode.isEmpty())
        return;
    auto it = m_entriesByMode.constFind(m_selectedMode);
    QAction *entry = nullptr;
    // Wraps around: with entries A, B, C in key order, a selected B goes to A, and A, or a mode
    // not in the map, goes to C.
    if (it == m_entriesByMode.cend() || it == m_entriesByMode.cbegin())
        entry = m_entriesByMode.last();
    else
        entry = (--it).value();
    selectEntry(entry);
}

void VoteControlWidget::rightArrowClicked()
{
    if (m_polling || m_mcPollingOnly || m_entriesByMode.isEmpty())
        return;
    auto it = m_entriesByMode.constFind(m_selectedMode);
    // A mode no longer in the cycle starts it again from the first entry.
    QAction *entry = nullptr;
    // With entries A, B, C, a selected A goes to B, and C wraps to A.
    if (it == m_entriesByMode.cend() || std::next(it) == m_entriesByMode.cend())
        entry = m_entriesByMode.first();
    else
        entry = std::next(it).value();
    selectEntry(entry);
}

void VoteControlWidget::anonymusClicked(bool on)
{
    if (m_sessionsParameters)
        m_sessionsParameters->m_anonymous = on;
    m_ui->APModeLabel->setVisible(on);
}

void VoteControlWidget::voteSessionChanged()
{
    TYO7_DEBUG() << "start/stop clicked";
}

void VoteControlWidget::startStopClicked(bool checked)
{
    TYO7_DEBUG() << "start/stop button checked:" << checked;
}

void VoteControlWidget::vclicked()
{
    TYO7_DEBUG() << "options button clicked";
}

void VoteControlWidget::refreshUiOnStartVotes(bool isSppSession)
{
    // Unlike setPolling, this also detaches the type menu, so the type cannot be changed from the
    // button until refreshWindowForVote puts the menu back.
    m_polling = true;
    m_ui->voteTriggerButton->setEnabled(true);
    m_ui->voteTriggerButton->setChecked(true);
    m_ui->optionToolButton->setEnabled(false);
    m_ui->showBarchartToolButton->setEnabled(true);
    m_ui->voteTriggerButton->setMenu(nullptr);
    if (isSppSession)
        m_ui->voteTriggerButton->setText(VoteConstantsQt().getHumanFromVoteMode(IVoteConstants::SelfPaced));
}

void VoteControlWidget::refreshUiOnStopVotes()
{
    // Only the trigger is disabled; m_polling stays set until setPolling(false), so type changes
    // are blocked until then.
    m_ui->voteTriggerButton->setEnabled(false);
}

void VoteControlWidget::setPolling(bool polling)
{
    m_polling = polling;
    m_ui->voteTriggerButton->setEnabled(true);
    m_ui->voteTriggerButton->setChecked(polling);
    m_ui->optionToolButton->setEnabled(!polling);
    m_ui->showBarchartToolButton->setEnabled(true);
}

void VoteControlWidget::refreshWindowForVote()
{
    m_ui->voteTriggerButton->setEnabled(true);
    attachVoteModeMenu();
}

void VoteControlWidget::disableControl()
{
    m_ui->voteTriggerButton->setEnabled(false);
    m_ui->optionToolButton->setEnabled(false);
    m_ui->showBarchartToolButton->setEnabled(false);
}

void VoteControlWidget::reInit()
{
    // The first entry is the one with the lowest mode value; while polling, modeSelected refuses
    // it but the check mark still moves, as in selectEntry.
    QAction *first = m_entriesByMode.isEmpty() ? nullptr : m_entriesByMode.first();
    if (!first)
        return;
    modeSelected(first);
    first->setChecked(true);
    m_voteModeMenu->setActiveAction(first);
}

void VoteControlWidget::updateVoteModeMenu(bool longAnswerPolling)
{
    // The map changes only when the setting changes, so repeated calls with the same value insert
    // or remove nothing. A removed Long Answer that is the selected mode stays in m_selectedMode,
    // and the arrows then restart the cycle.
    if (longAnswerPolling != m_longAnswerPolling) {
        m_longAnswerPolling = longAnswerPolling;
        if (longAnswerPolling)
            m_entriesByMode.insert(IVoteConstants::LongAnswer, m_longAnswerAction);
        else
            m_entriesByMode.remove(IVoteConstants::LongAnswer);
    }
    // The entry is always taken out and then put back, so it never appears twice and always ends
    // up at the bottom of the menu.
    m_voteModeMenu->removeAction(m_longAnswerAction);
    if (longAnswerPolling)
        m_voteModeMenu->addAction(m_longAnswerAction);
    attachVoteModeMenu();
}

void VoteControlWidget::setToolTipVoteTrigger(const QString &text)
{
    m_toolTipVoteTrigger = text;
    m_ui->voteTriggerButton->setToolTip(text);
}

void VoteControlWidget::setToolTipShowHideCharts(const QString &text)
{
    m_toolTipShowHideCharts = text;
    m_ui->showBarchartToolButton->setToolTip(text);
}

void VoteControlWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets the form's texts; retranslate runs after it, so the texts it sets
        // are the ones that stay.
        m_ui->retranslateUi(this);
        retranslate();
    }
    QWidget::changeEvent(event);
}

void VoteControlWidget::retranslate()
{
    m_ui->optionToolButton->setToolTip(tr("View toolbar options"));
    // The question types read in the new language, in the menu and on the button.
    const QMap<int, QString> names = VoteConstantsQt().getVoteModeHumanReadableList();
    for (auto it = m_entriesByMode.cbegin(); it != m_entriesByMode.cend(); ++it)
        it.value()->setText(names.value(it.key(), it.value()->text()));
    // Whatever type was chosen before, a language change makes the next question Multiple Choice
    // again.
    QAction *multipleChoice = m_entriesByMode.value(IVoteConstants::MultipleChoice);
    if (multipleChoice) {
        multipleChoice->setChecked(true);
        m_voteModeMenu->setActiveAction(multipleChoice);
        m_ui->voteTriggerButton->setText(multipleChoice->text());
    }
    m_selectedMode = IVoteConstants::MultipleChoice;
    if (m_sessionsParameters) {
        m_sessionsParameters->m_voteMode = IVoteConstants::MultipleChoice;
        m_sessionsParameters->m_anonymous = false;
    }
    // The next question is no longer anonymous, so neither the label nor the
    // menu's check mark may say it is.
    m_ui->APModeLabel->hide();
    // Unchecking the action emits toggled(false) if it was checked; that reaches anonymusClicked,
    // which repeats the two resets above.
    if (m_actionList) {
        if (QAction *anonymous = m_actionList->action(ActionList::ActionAnonymousPolling))
            anonymous->setChecked(false);
    }
}

void VoteControlWidget::switchNormalStyle()
{
    applyGeometry(true);
}

void VoteControlWidget::switchSmallStyle()
{
    applyGeometry(false);
}

void VoteControlWidget::applyGeometry(bool normal)
{
    // The size first: a fixed size from the other style would clamp the geometry.
    const auto place = [](QWidget *widget, const QRect &rect) {
        widget->setFixedSize(rect.size());
        widget->move(rect.topLeft());
    };
    // Normal is 174 by 48 and small is 130 by 36. In the normal layout the trigger spans x 1 to
    // 91, the chart button 99 to 131 and the options button 140 to 164.
    setFixedSize(normal ? QSize(174, 48) : QSize(130, 36));
    place(m_ui->voteTriggerButton, normal ? QRect(1, 8, 90, 32) : QRect(1, 6, 66, 24));
    // The icon is empty; a tiny one leaves the room to the text.
    m_ui->voteTriggerButton->setIconSize(QSize(2, 2));
    place(m_ui->showBarchartToolButton, normal ? QRect(99, 8, 32, 32) : QRect(73, 6, 24, 24));
    place(m_ui->optionToolButton, normal ? QRect(140, 17, 24, 14) : QRect(105, 13, 18, 10));
    place(m_ui->APModeLabel, normal ? QRect(130, 2, 62, 16) : QRect(98, 2, 55, 14));
}

QToolButton *VoteControlWidget::voteTriggerButton() const { return m_ui->voteTriggerButton; }
QToolButton *VoteControlWidget::showBarchartButton() const { return m_ui->showBarchartToolButton; }
QToolButton *VoteControlWidget::optionButton() const { return m_ui->optionToolButton; }
QLabel *VoteControlWidget::apModeLabel() const { return m_ui->APModeLabel; }
