// Placement of the polling toolbar across screens: first position, the
// periodic check, the step-aside while polling, screen-count changes and the
// stored place.
#include "toolbar/tallyolite.h"

#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "toolbar/idesktopgeometry.h"

#include <QMessageLogContext>

void TallyoLite::refreshDesktopSnapshot()
{
    // Everything is read again on each call, so a change of screens is never missed by a stale
    // copy.
    const QRect desktop = m_desktop->virtualGeometry();
    m_isVirtualDesktop = m_desktop->isVirtualDesktop();
    m_primaryScreen = m_desktop->primaryScreen();
    m_screens = m_desktop->screenGeometries();
    m_sceenCount = m_screens.size();
    m_x = m_originalPosition.x();
    m_y = m_originalPosition.y();
    const int left = desktop.left();
    const int top = desktop.top();
    const int right = desktop.left() + desktop.width() - 1;
    const int bottom = desktop.top() + desktop.height() - 1;
    m_desktopTopLeftX = left;
    m_desktopTopLeftY = top;
    m_desktopBottomLeftX = left;
    m_desktopBottomLeftY = bottom;
    m_desktopTopRightX = right;
    m_desktopTopRightY = top;
    m_desktopBottomRightX = right;
    m_desktopBottomRightY = bottom;
    m_desktopRight = right;
    m_desktopTop = top;
    m_desktopWidth = right - left + 1;
}

bool TallyoLite::intersectsAScreen(const QRect &rect) const
{
    // With no screens listed, nothing intersects.
    for (const QRect &screen : m_screens) {
        if (screen.intersects(rect))
            return true;
    }
    return false;
}

QPoint TallyoLite::defaultPosition()
{
    refreshDesktopSnapshot();
    // y is fixed at DefaultTop, not offset from the desktop's top. When no screens are known, this
    // place is returned unchecked.
    const QPoint preferred(m_desktopTopLeftX + DefaultOffsetX, DefaultTop);
    if (m_screens.isEmpty() || intersectsAScreen(QRect(preferred, QSize(1, 1))))
        return preferred;
    // Screens arranged so that the usual place lies in a gap: use the same
    // offsets on the primary screen, kept inside it.
    const QRect screen = m_screens.value(m_primaryScreen, m_screens.first());
    const int x = screen.left() + qMin(DefaultOffsetX, screen.width() / 2);
    const int y = screen.top() + qMin(DefaultTop, screen.height() / 2);
    return QPoint(x, y);
}

bool TallyoLite::sanityCheckCoordinateAndChokeToLimit(int &x, int &y)
{
    refreshDesktopSnapshot();
    // Example: with screens (0,0,1920,1080) and (1920,0,1280,720), the point (2000,900) is inside
    // the bounding box but on neither screen, so it is replaced by the default position.
    const bool onDesktop = m_desktopTopLeftX <= x && x <= m_desktopBottomRightX && m_desktopTopLeftY <= y
                           && y <= m_desktopBottomRightY;
    // A point inside the desktop's bounding box may still lie between screens.
    if (onDesktop && intersectsAScreen(QRect(x, y, 1, 1)))
        return false;
    const QPoint fallback = defaultPosition();
    x = fallback.x();
    y = fallback.y();
    return true;
}

bool TallyoLite::validateCoordinateAndChokeToLimit(int &x, int &y, int width, int height)
{
    refreshDesktopSnapshot();
    // The window must show at least one pixel on a real screen; touching the
    // desktop's edge or lying in a gap between screens is not enough.
    if (intersectsAScreen(QRect(x, y, qMax(width, 1), qMax(height, 1))))
        return false;
    const QPoint fallback = defaultPosition();
    x = fallback.x();
    y = fallback.y();
    return true;
}

void TallyoLite::writeScreenReport(const QString &prefix)
{
    // The report is requested only when this debug category is enabled.
    if (!tyo7Category().isDebugEnabled())
        return;
    const QStringList lines = m_desktop->screenReport(prefix);
    for (const QString &line : lines)
        TYO7_DEBUG() << qPrintable(line);
}

void TallyoLite::logSnapshot()
{
    TYO7_DEBUG() << "position" << pos() << "originalPosition" << m_originalPosition << "m_isVirtualDesktop"
                 << m_isVirtualDesktop << "m_primaryScreen" << m_primaryScreen << "m_sceenCount" << m_sceenCount
                 << "m_x" << m_x << "m_y" << m_y << "m_desktopTopLeftX" << m_desktopTopLeftX << "m_desktopTopLeftY"
                 << m_desktopTopLeftY << "m_desktopBottomRightX" << m_desktopBottomRightX << "m_desktopBottomRightY"
                 << m_desktopBottomRightY << "m_desktopRight" << m_desktopRight << "m_desktopTop" << m_desktopTop
                 << "m_desktopWidth" << m_desktopWidth;
}

// Called by the timer, by setDisplayWin and on deactivation. The window moves only when the
// fallback differs from the current place.
void TallyoLite::validateToolbarPosition()
{
    refreshDesktopSnapshot();
    writeScreenReport(QStringLiteral("validateToolbarPosition() "));
    int x = pos().x();
    int y = pos().y();
    const int width = size().width();
    const int height = size().height();
    TYO7_DEBUG() << qPrintable(QStringLiteral("validateToolbarPosition(): m_sceenCount=%1, x=%2, rightX=%3, y=%4, bottomY=%5")
                                   .arg(m_sceenCount).arg(x).arg(x + width).arg(y).arg(y + height));
    TYO7_DEBUG() << qPrintable(QStringLiteral("validateToolbarPosition(): m_desktopTopLeftX=%1, m_desktopTopLeftY=%2, "
                                              "m_desktopBottomLeftX=%3, m_desktopBottomLeftY=%4")
                                   .arg(m_desktopTopLeftX).arg(m_desktopTopLeftY).arg(m_desktopBottomLeftX)
                                   .arg(m_desktopBottomLeftY));
    TYO7_DEBUG() << qPrintable(QStringLiteral("validateToolbarPosition(): m_desktopTopRightX=%1, m_desktopTopRightY=%2, "
                                              "m_desktopBottomRightX=%3, m_desktopBottomRightY=%4")
                                   .arg(m_desktopTopRightX).arg(m_desktopTopRightY).arg(m_desktopBottomRightX)
                                   .arg(m_desktopBottomRightY));
    const int origX = x;
    const int origY = y;
    validateCoordinateAndChokeToLimit(x, y, width, height);
    if (x == origX && y == origY)
        return;
    TYO7_DEBUG() << qPrintable(QStringLiteral("validateToolbarPosition(): move to new position origX=%1, origY=%2, x=%3, y=%4")
                                   .arg(origX).arg(origY).arg(x).arg(y));
    move(x, y);
}

void TallyoLite::setDefaultSizeAndPosition()
{
    const int left = m_settings ? m_settings->getToolBarLeft() : 0;
    const int top = m_settings ? m_settings->getToolBarTop() : 0;
    // A stored place of (0,0), like having no settings, counts as unset and gives the default
    // position.
    if (left == 0 && top == 0) {
        move(defaultPosition());
    } else {
        int x = left;
        int y = top;
        sanityCheckCoordinateAndChokeToLimit(x, y);
        move(x, y);
    }
    m_originalPosition = pos();
}

void TallyoLite::moveIfOffScreen()
{
    refreshDesktopSnapshot();
    // Only the right edge is checked. Example: desktop right 1919, width 400 and x 1700 give a
    // right edge of 2099, so the window moves to x 1519 and its right edge becomes 1918. The
    // earlier place is stored first so the default layout can restore it.
    const int rightEdge = pos().x() + width() - 1;
    if (rightEdge <= m_desktopRight)
        return;
    m_originalPosition = pos();
    move(m_desktopRight - width(), pos().y());
}

void TallyoLite::resetLocationSlot()
{
    // The default place is also written to settings, so setDefaultSizeAndPosition uses it at the
    // next start.
    const QPoint position = defaultPosition();
    move(position);
    if (!m_settings)
        return;
    m_settings->setToolBarLeft(position.x());
    m_settings->setToolBarTop(position.y());
}

// Any change in screen count, whatever the new count, replaces the current place with the default
// one. The log lines go through errorMessageHandler with an empty context.
void TallyoLite::desktopDisplayScreenCountChanged(int newScreenCount)
{
    refreshDesktopSnapshot();
    writeScreenReport(QString());
    const QMessageLogContext context;
    errorMessageHandler(QtDebugMsg, context,
                        QStringLiteral("TallyoLite::desktopDisplayResolutionChanged(): newScreenCount=%1, "
                                       "m_sceenCount=%2, x=%3, y=%4")
                            .arg(newScreenCount).arg(m_sceenCount).arg(pos().x()).arg(pos().y()));
    errorMessageHandler(QtDebugMsg, context,
                        QStringLiteral("TallyoLite::desktopDisplayResolutionChanged(): m_desktopTopLeftX=%1, "
                                       "m_desktopTopLeftY=%2, m_desktopBottomLeftX=%3, m_desktopBottomLeftY=%4")
                            .arg(m_desktopTopLeftX).arg(m_desktopTopLeftY).arg(m_desktopBottomLeftX)
                            .arg(m_desktopBottomLeftY));
    errorMessageHandler(QtDebugMsg, context,
                        QStringLiteral("TallyoLite::desktopDisplayResolutionChanged(): m_desktopTopRightX=%1, "
                                       "m_desktopTopRightY=%2, m_desktopBottomRightX=%3, m_desktopBottomRightY=%4")
                            .arg(m_desktopTopRightX).arg(m_desktopTopRightY).arg(m_desktopBottomRightX)
                            .arg(m_desktopBottomRightY));
    m_originalPosition = defaultPosition();
    move(m_originalPosition);
    errorMessageHandler(QtDebugMsg, context,
                        QStringLiteral("TallyoLite::desktopDisplayResolutionChanged(): x=%1, y=%2")
                            .arg(pos().x()).arg(pos().y()));
}

void TallyoLite::windowClosing()
{
    if (!m_settings)
        return;
    // setDefaultSizeAndPosition reads these values back the next time the toolbar is constructed.
    m_settings->setToolBarLeft(frameGeometry().left());
    m_settings->setToolBarTop(frameGeometry().top());
}
