/*
 * Declares the toolbar's voting control widget: state queries and refresh calls that the session
 * flow uses to switch it between idle and polling, slots for menu, remote and anonymity input, and
 * signals named after the form's buttons. Private helpers build and attach the type menu, and
 * m_entriesByMode maps each offered mode to its menu action.
 */
#pragma once

#include "votemodel/ivoteconstants.h"

#include <QMap>
#include <QString>
#include <QWidget>

class ActionList;
class BaseManagementEventsQt;
class IDesignStyle;
class QAction;
class QActionGroup;
class QEvent;
class QLabel;
class QMenu;
class QToolButton;
class SessionsParameters;
class TallyoSettings;

namespace Ui {
class VoteControlWidget;
}

// The toolbar's control cluster: the start/stop button with its
// question-type menu, the chart button, the options button and the "AP mode"
// label. It keeps the next question's type and anonymity in the shared
// SessionsParameters and turns clicks into ActionList actions; the state
// machine decides what they do.
class VoteControlWidget final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString toolTipVoteTrigger READ getToolTipVoteTrigger WRITE setToolTipVoteTrigger)
    Q_PROPERTY(QString toolTipShowHideCharts READ getToolTipShowHideCharts WRITE setToolTipShowHideCharts)
public:
    // The session parameters, settings, action list and event source may each be null; every use
    // checks first.
    VoteControlWidget(SessionsParameters *sessionsParameters, TallyoSettings *settings, ActionList *actionList,
                      BaseManagementEventsQt *baseEvents, IDesignStyle *designStyle, QWidget *parent = nullptr);
    ~VoteControlWidget() override;

    // Enters the session look: sets polling and detaches the type menu.
    void refreshUiOnStartVotes(bool isSppSession);
    void refreshUiOnStopVotes();
    void setPolling(bool polling);
    void refreshWindowForVote();
    void disableControl();
    void reInit();
    // Puts Long Answer into the menu and the cycle, or takes it out.
    void updateVoteModeMenu(bool longAnswerPolling);
    void switchNormalStyle();
    void switchSmallStyle();

    QString getToolTipVoteTrigger() const { return m_toolTipVoteTrigger; }
    void setToolTipVoteTrigger(const QString &text);
    QString getToolTipShowHideCharts() const { return m_toolTipShowHideCharts; }
    void setToolTipShowHideCharts(const QString &text);

    IVoteConstants::VoteMode selectedMode() const { return m_selectedMode; }
    bool isPolling() const { return m_polling; }
    QMenu *voteModeMenu() const { return m_voteModeMenu; }
    QToolButton *voteTriggerButton() const;
    QToolButton *showBarchartButton() const;
    QToolButton *optionButton() const;
    QLabel *apModeLabel() const;

public slots:
    void modeSelected(QAction *entry);
    void leftArrowClicked();
    void rightArrowClicked();
    void anonymusClicked(bool on);
    void voteSessionChanged();
    void startStopClicked(bool checked);
    void vclicked();

signals:
    void on_voteTriggerButton_clicked();
    void on_showBarchartToolButton_clicked();
    void on_optionToolButton_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void connectControls();
    void createVoteModeMenu();
    void fillOptionMenu();
    void selectEntry(QAction *entry);
    void attachVoteModeMenu();
    void retranslate();
    void applyGeometry(bool normal);

    Ui::VoteControlWidget *m_ui;
    SessionsParameters *m_sessionsParameters;
    TallyoSettings *m_settings;
    ActionList *m_actionList;
    BaseManagementEventsQt *m_baseEvents;
    IDesignStyle *m_designStyle;
    QMenu *m_voteModeMenu = nullptr;
    QActionGroup *m_voteModeGroup = nullptr;
    // Maps each mode value to its menu action, in key order; it holds the types the arrows cycle
    // through, which need not match the menu's contents.
    QMap<int, QAction *> m_entriesByMode;
    // Owned by the widget as its Qt parent, so it survives while it is outside both the map and
    // the menu.
    QAction *m_longAnswerAction = nullptr;
    // Set by refreshUiOnStartVotes and setPolling; while it is true, modeSelected and the arrow
    // handlers change nothing.
    bool m_polling = false;
    IVoteConstants::VoteMode m_selectedMode = IVoteConstants::MultipleChoice;
    QString m_toolTipVoteTrigger;
    QString m_toolTipShowHideCharts;
    // True at the start because the Long Answer entry is already in the map; updateVoteModeMenu
    // compares against it.
    bool m_longAnswerPolling = true;
    bool m_mcPollingOnly = false;
};
