/*
 * Answers every query from QGuiApplication's screen list at call time, so results follow screen
 * changes without any cached state. The constructor watches each existing screen and each added
 * one. It re-emits geometry and available-geometry changes as resized and workAreaResized with the
 * screen's current index, and emits screenCountChanged with the new count when a screen comes or
 * goes. screenReport() formats the screens' properties as text lines for logging.
 */
#include "toolbar/qtdesktopgeometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
QString geometryText(const QRect &rect)
{
    // For example, a rectangle at 0,0 of 1920 by 1080 gives "0, 0, 1920x1080".
    return QStringLiteral("%1, %2, %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}
}

QtDesktopGeometry::QtDesktopGeometry(QObject *parent) : IDesktopGeometry(parent)
{
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        watchScreen(screen);
    // Added screens get the same watching as the initial ones, then the new count is announced.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watchScreen(screen);
        announceCount();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen *) { announceCount(); });
}

void QtDesktopGeometry::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this,
            [this, screen] { emit resized(QGuiApplication::screens().indexOf(screen)); });
    connect(screen, &QScreen::availableGeometryChanged, this,
            [this, screen] { emit workAreaResized(QGuiApplication::screens().indexOf(screen)); });
}

void QtDesktopGeometry::announceCount()
{
    emit screenCountChanged(QGuiApplication::screens().size());
}

QRect QtDesktopGeometry::virtualGeometry() const
{
    // A default QRect is null, and united() with a null rectangle returns the other one, so the
    // first screen seeds the bounds; with no screens the result stays null.
    QRect bounds;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        bounds = bounds.united(screen->geometry());
    return bounds;
}

QList<QRect> QtDesktopGeometry::screenGeometries() const
{
    QList<QRect> rects;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        rects << screen->geometry();
    return rects;
}

int QtDesktopGeometry::primaryScreen() const
{
    // A missing or unlisted primary screen gives -1 from indexOf, which is clamped to 0.
    return qMax(0, QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
}

bool QtDesktopGeometry::isVirtualDesktop() const
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    // True only when the primary screen shares a virtual desktop with at least one other screen;
    // no primary screen gives false.
    return primary && primary->virtualSiblings().size() > 1;
}

QStringList QtDesktopGeometry::screenReport(const QString &prefix) const
{
    const auto screens = QGuiApplication::screens();
    const QScreen *primary = QGuiApplication::primaryScreen();
    QStringList lines;
    // The two summary lines carry no prefix. Each screen then adds 18 prefixed lines, such as
    // "<prefix>  Depth: 24 bits".
    lines << QStringLiteral("Number of screens: %1").arg(screens.size())
          << QStringLiteral("Primary screen: %1").arg(primary ? primary->name() : QString());
    for (const QScreen *s : screens) {
        const auto line = [&lines, &prefix](const QString &label, const QString &value) {
            lines << prefix + label + QLatin1Char(' ') + value;
        };
        line(QStringLiteral("Information for screen:"), s->name());
        line(QStringLiteral("  Available geometry:"), geometryText(s->availableGeometry()));
        line(QStringLiteral("  Available size:"), sizeText(s->availableSize()));
        line(QStringLiteral("  Available virtual geometry:"), geometryText(s->availableVirtualGeometry()));
        line(QStringLiteral("  Available virtual size:"), sizeText(s->availableVirtualSize()));
        line(QStringLiteral("  Depth:"), QStringLiteral("%1 bits").arg(s->depth()));
        line(QStringLiteral("  Geometry:"), geometryText(s->geometry()));
        line(QStringLiteral("  Logical DPI:"), QString::number(s->logicalDotsPerInch()));
        line(QStringLiteral("  Logical DPI X:"), QString::number(s->logicalDotsPerInchX()));
        line(QStringLiteral("  Logical DPI Y:"), QString::number(s->logicalDotsPerInchY()));
        line(QStringLiteral("  Physical DPI:"), QString::number(s->physicalDotsPerInch()));
        line(QStringLiteral("  Physical DPI X:"), QString::number(s->physicalDotsPerInchX()));
        line(QStringLiteral("  Physical DPI Y:"), QString::number(s->physicalDotsPerInchY()));
        line(QStringLiteral("  Physical size:"),
             QStringLiteral("%1x%2 mm").arg(s->physicalSize().width()).arg(s->physicalSize().height()));
        line(QStringLiteral("  Refresh rate:"), QStringLiteral("%1 Hz").arg(s->refreshRate()));
        line(QStringLiteral("  Size:"), sizeText(s->size()));
        line(QStringLiteral("  Virtual geometry:"), geometryText(s->virtualGeometry()));
        line(QStringLiteral("  Virtual size:"), sizeText(s->virtualSize()));
    }
    return lines;
}
