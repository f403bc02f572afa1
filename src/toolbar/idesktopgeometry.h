#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QStringList>

// What the toolbar's placement needs to know of the screens: the virtual
// desktop, each screen's rectangle and a report for the debug log. Tests
// give their own rectangles.
class IDesktopGeometry : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~IDesktopGeometry() override = default;

    // The bounding rectangle of all screens.
    virtual QRect virtualGeometry() const = 0;
    virtual QList<QRect> screenGeometries() const = 0;
    virtual int primaryScreen() const = 0;
    virtual bool isVirtualDesktop() const = 0;
    // One line per screen fact, each label prefixed with `prefix`.
    virtual QStringList screenReport(const QString &prefix) const = 0;

signals:
    void screenCountChanged(int newScreenCount);
    void resized(int screen);
    void workAreaResized(int screen);
};
