#pragma once

#include <QAction>

class QShortcut;

// An action whose keyboard shortcut lives in a separate QShortcut; the
// shortcut triggers the action only while the action is enabled.
class QActionHideShortcut : public QAction
{
    Q_OBJECT
public:
    QActionHideShortcut(const QString &text, QObject *parent);
    ~QActionHideShortcut() override;

    // The shortcut is connected at the action's next change, not at once.
    void setHiddenShortcut(const QShortcut *shortcut);
    void connectHiddenShortcut();
    void disconnectHiddenShortcut();

public slots:
    void changedReceiverSlot();

private:
    const QShortcut *m_hiddenShortcut = nullptr;
    bool m_hiddenShortcutConnected = false;
};
