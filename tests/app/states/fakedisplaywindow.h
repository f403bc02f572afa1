#pragma once

#include <QStringList>
#include <QWidget>

// A window driven through the "displayWin" property, as the gradebook window
// and the duplicate-remote warning are; it records every value it receives.
class FakeDisplayWindow final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool displayWin READ getDisplayWin WRITE setDisplayWin)
public:
    bool getDisplayWin() const { return m_displayWin; }
    void setDisplayWin(bool display)
    {
        m_displayWin = display;
        received << (display ? QStringLiteral("true") : QStringLiteral("false"));
        visibleWhenSet = isVisible();
    }

    QStringList received;
    bool visibleWhenSet = false;

private:
    bool m_displayWin = false;
};
