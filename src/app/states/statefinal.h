#pragma once

#include <QFinalState>

class Controller;
class TallyoLite;

// The machine's end: logs the bases out, stops the cloud connect loop and
// stores the toolbar's place before the application quits.
class StateFinal final : public QFinalState
{
    Q_OBJECT
public:
    StateFinal(Controller *controller, TallyoLite *toolbar, QState *parent = nullptr);

protected:
    void onEntry(QEvent *event) override;

private:
    Controller *m_controller;
    TallyoLite *m_toolbar;
};
