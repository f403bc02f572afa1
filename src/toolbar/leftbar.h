#pragma once

#include <QWidget>

class ActionList;
class IDesignStyle;
class QToolButton;
class TallyoLite;

namespace Ui {
class LeftBar;
}

// The strip at the toolbar's left end: close (top) and minimise/maximise
// (bottom). A click emits the matching action's triggered() directly; the
// state machine decides what it does.
class LeftBar final : public QWidget
{
    Q_OBJECT
public:
    LeftBar(ActionList *actionList, IDesignStyle *designStyle, TallyoLite *toolbar, QWidget *parent = nullptr);
    ~LeftBar() override;

    void switchNormalStyle();
    void switchSmallStyle();
    // Both buttons are disabled while a poll or roll call runs.
    void setPolling(bool polling);
    void setMinimized(bool minimized);

    QToolButton *closeButton() const;
    QToolButton *minimizeButton() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyGeometry(int width, int height, int buttonX, int closeY, int minimizeY, int buttonSize);

    Ui::LeftBar *m_ui;
    ActionList *m_actionList;
    IDesignStyle *m_designStyle;
    TallyoLite *m_toolbar;
};
