#pragma once

#include "toolbar/idesktopgeometry.h"

class QScreen;

// The screens as Qt sees them; forwards screen additions and removals as
// screenCountChanged and geometry changes as resized/workAreaResized.
class QtDesktopGeometry final : public IDesktopGeometry
{
    Q_OBJECT
public:
    explicit QtDesktopGeometry(QObject *parent = nullptr);

    QRect virtualGeometry() const override;
    QList<QRect> screenGeometries() const override;
    int primaryScreen() const override;
    bool isVirtualDesktop() const override;
    QStringList screenReport(const QString &prefix) const override;

private:
    void watchScreen(QScreen *screen);
    void announceCount();
};
