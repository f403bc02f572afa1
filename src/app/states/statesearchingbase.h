#pragma once

#include <QState>

class TallyoLite;

// No base is available: the toolbar shows that a base is being searched for.
class StateSearchingBase final : public QState
{
    Q_OBJECT
public:
    StateSearchingBase(TallyoLite *toolbar, QState *parent = nullptr);

protected:
    void onEntry(QEvent *event) override;

private:
    TallyoLite *m_toolbar;
};
