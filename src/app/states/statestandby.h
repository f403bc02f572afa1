#pragma once

#include <QState>

class TallyoLite;

// The first state after a base has connected. It is left at once: for Free
// when the toolbar is in front (a class session is open), else for Idle.
class StateStandby final : public QState
{
    Q_OBJECT
    Q_PROPERTY(unsigned int mode READ getMode WRITE setMode)
public:
    explicit StateStandby(TallyoLite *toolbar, QState *parent = nullptr);

    unsigned int getMode() const { return m_mode; }
    void setMode(unsigned int mode) { m_mode = mode; }

signals:
    void autoTransition();
    void normalTransition();

protected:
    void onEntry(QEvent *event) override;

private:
    TallyoLite *m_toolbar;
    unsigned int m_mode = 0;
};
