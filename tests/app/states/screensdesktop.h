/*
 * A fake desktop built from a fixed list of screen rectangles. The virtual geometry is the union
 * of all of them, screen 0 counts as the primary one, and more than one screen makes it a virtual
 * desktop. The screen report is always empty.
 */
#pragma once

#include "toolbar/idesktopgeometry.h"

// Screens given as rectangles; the first is the primary one.
class ScreensDesktop final : public IDesktopGeometry
{
    Q_OBJECT
public:
    explicit ScreensDesktop(const QList<QRect> &screens) : m_screens(screens) {}

    QRect virtualGeometry() const override
    {
        QRect bounds;
        for (const QRect &screen : m_screens)
            bounds = bounds.united(screen);
        return bounds;
    }
    QList<QRect> screenGeometries() const override { return m_screens; }
    int primaryScreen() const override { return 0; }
    bool isVirtualDesktop() const override { return m_screens.size() > 1; }
    QStringList screenReport(const QString &) const override { return {}; }

private:
    QList<QRect> m_screens;
};
