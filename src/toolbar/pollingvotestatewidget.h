#pragma once

#include <QWidget>

class ActionList;
class IDesignStyle;
class QLabel;
class QTimer;
class QToolButton;
class VoteTimer;

namespace Ui {
class PollingVoteStateWidget;
}

// The panel shown while a poll runs: the poll time, the add/subtract time
// buttons and the number of votes. It only displays and forwards.
class PollingVoteStateWidget final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DefaultRefreshMs = 100;

    PollingVoteStateWidget(ActionList *actionList, VoteTimer *voteTimer, IDesignStyle *designStyle,
                           QWidget *parent = nullptr);
    ~PollingVoteStateWidget() override;

    // The count right-justified with spaces to four characters.
    void setTotalVoteNumberLabel(const int &count);
    void switchNormalStyle();
    void switchSmallStyle();
    // Period of the time display's refresh (100 ms); tests shorten it.
    void setRefreshInterval(int milliseconds);
    bool isRefreshing() const;

    QLabel *timerLabel() const;
    QLabel *totalVoteNumberLabel() const;
    QToolButton *addTimeButton() const;
    QToolButton *subtractTimeButton() const;

public slots:
    void refreshUiOnStartVotes(bool isSppSession);
    void refreshLcd();
    void refreshUiOnStopVotes();

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyGeometry(bool normal);

    Ui::PollingVoteStateWidget *m_ui;
    ActionList *m_actionList;
    VoteTimer *m_voteTimer;
    IDesignStyle *m_designStyle;
    QTimer *m_refreshTimer;
    int m_refreshInterval = DefaultRefreshMs;
};
