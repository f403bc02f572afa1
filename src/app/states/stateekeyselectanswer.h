#pragma once

#include <QState>

class BaseManagementEventsQt;
class QAction;

// While active, the instructor remote's answer-select key selects the next
// answer in the results chart.
class StateEKeySelectAnswer final : public QState
{
    Q_OBJECT
public:
    StateEKeySelectAnswer(BaseManagementEventsQt *baseEvents, QAction *action, QState *parent = nullptr);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    BaseManagementEventsQt *m_baseEvents;
    QAction *m_action;
    QMetaObject::Connection m_keyConnection;
};
