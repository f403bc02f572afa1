#pragma once

#include <QState>

class TallyoLite;

// A base was found and is being opened: the toolbar says so.
class StateConnectingBase final : public QState
{
    Q_OBJECT
public:
    StateConnectingBase(TallyoLite *toolbar, QState *parent = nullptr);

protected:
    void onEntry(QEvent *event) override;

private:
    TallyoLite *m_toolbar;
};
