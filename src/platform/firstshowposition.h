#pragma once

#include <QPoint>

#include <functional>

class QWidget;

// Brings a window back, at every later showing, to where it was first shown.
class FirstShowPosition final
{
public:
    // Runs baseShowEvent (the base class's showEvent) for window: before it
    // the window is moved back to its first position; the first time, the
    // position is taken after it, since QDialog places a dialog that was
    // never moved in its own show event.
    void show(QWidget *window, const std::function<void()> &baseShowEvent);

private:
    bool m_shownBefore = false;
    QPoint m_position;
};
