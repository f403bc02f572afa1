/*
 * Carries out window-behaviour operations, chosen by a code passed to apply, through Qt window
 * flags, widget attributes and dynamic properties. A style mask is stored on the widget once set,
 * and until then is derived from its window flags. Each operation that edits the mask therefore
 * builds on what earlier ones left. Setting a mask rewrites the window flags and shows a visible
 * window again. Modal runs nest: each pushes its event loop onto a shared list, and the stop
 * operation quits only the innermost.
 */
#include "platform/cocoaalwaysontop.h"

#include "platform/loghandlers.h"

#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

// Names of the dynamic properties that hold the stored style mask and the key-only-if-needed
// choice on each widget.
const char *const StyleMaskProperty = "tallyoStyleMask";
const char *const KeyOnlyIfNeededProperty = "tallyoKeyOnlyIfNeeded";

// Modal runs in progress, innermost last; main thread only.
QList<QEventLoop *> &modalLoops()
{
    static QList<QEventLoop *> loops;
    return loops;
}

// The mask a window has before any operation touched it, read from its flags.
int maskFromFlags(const QWidget *widget)
{
    const Qt::WindowFlags flags = widget->windowFlags();
    // A frameless window has none of the mask bits.
    if (flags.testFlag(Qt::FramelessWindowHint))
        return 0;
    int mask = CocoaAlwaysOnTop::TitledMask | CocoaAlwaysOnTop::ResizableMask;
    // Without CustomizeWindowHint the default close and minimize buttons are present, so both bits
    // are set; with it, only buttons whose hints are set count.
    const bool customized = flags.testFlag(Qt::CustomizeWindowHint);
    if (!customized || flags.testFlag(Qt::WindowCloseButtonHint))
        mask |= CocoaAlwaysOnTop::ClosableMask;
    if (!customized || flags.testFlag(Qt::WindowMinimizeButtonHint))
        mask |= CocoaAlwaysOnTop::MiniaturizableMask;
    // Only a window whose type is exactly Tool counts as a utility window.
    if ((flags & Qt::WindowType_Mask) == Qt::Tool)
        mask |= CocoaAlwaysOnTop::UtilityMask;
    if (widget->testAttribute(Qt::WA_ShowWithoutActivating))
        mask |= CocoaAlwaysOnTop::NonactivatingMask;
    return mask;
}

// Changing window flags hides a shown window; show it again as it was.
void setFlagsKeepingVisibility(QWidget *widget, Qt::WindowFlags flags)
{
    // Equal flags return early, so a repeated operation does not hide and re-show the window.
    if (widget->windowFlags() == flags)
        return;
    const bool visible = widget->isVisible();
    widget->setWindowFlags(flags);
    if (visible)
        widget->show();
}

Qt::WindowFlags flagsForMask(const QWidget *widget, int mask)
{
    Qt::WindowFlags flags = widget->windowFlags();
    // The utility bit forces the Tool type; otherwise the current type stays, and a plain Widget
    // becomes a Window so the widget is top-level.
    const Qt::WindowFlags type = (mask & CocoaAlwaysOnTop::UtilityMask) ? Qt::Tool : (flags & Qt::WindowType_Mask);
    flags &= ~Qt::WindowType_Mask;
    flags |= (type == Qt::Widget ? Qt::Window : type);
    // With CustomizeWindowHint only the button hints set below apply, not the platform defaults.
    flags |= Qt::CustomizeWindowHint;
    flags.setFlag(Qt::FramelessWindowHint, !(mask & CocoaAlwaysOnTop::TitledMask));
    flags.setFlag(Qt::WindowTitleHint, mask & CocoaAlwaysOnTop::TitledMask);
    flags.setFlag(Qt::WindowCloseButtonHint, mask & CocoaAlwaysOnTop::ClosableMask);
    flags.setFlag(Qt::WindowMinimizeButtonHint, mask & CocoaAlwaysOnTop::MiniaturizableMask);
    // Qt puts the title bar back on a window that asks for title-bar buttons.
    if (!(mask & CocoaAlwaysOnTop::TitledMask))
        flags &= ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint | Qt::WindowSystemMenuHint);
    return flags;
}

} // namespace

CocoaAlwaysOnTop::CocoaAlwaysOnTop(QWidget *widget, int code)
    : IAlwaysOnTop(widget)
{
    apply(code);
}

void CocoaAlwaysOnTop::apply(int code)
{
    // A null widget makes every code a no-op.
    if (!m_widget)
        return;
    // A code not listed falls to the default and does nothing.
    switch (code) {
    case AlwaysOnTopOnly: setMeAlwaysOnTopOnly(m_widget); break;
    case Nonactivating: setMeNonactivating(m_widget); break;
    case NoTitleBarAndOnTop: setMeNoTitleBarAndOnTop(m_widget); break;
    case OnTopNonactivatingNoTitleBar: setMeAlwaysOnTopAndNonactivatingAndNoTitleBar(m_widget); break;
    case OnTopNonactivatingNoTitleBarForToolbar: setMeAlwaysOnTopAndNonactivatingAndNoTitleBarForToolbar(m_widget); break;
    case OnTopNonactivatingTitleBar: setMeAlwaysOnTopAndNonactivatingAndTitleBar(m_widget); break;
    case OnTopNonactivatingClosable: setMeAlwaysOnTopAndNonactivatingAndClosable(m_widget); break;
    case RunModal: setMeRunModal(m_widget); break;
    case StopModal: setMeStopModal(m_widget); break;
    case OnTopNonactivatingClosableNoUtility: setMeAlwaysOnTopAndNonactivatingAndClosableAndNoUtility(m_widget); break;
    case BecomesKeyOnlyIfNeeded: setBecomesKeyOnlyIfNeeded(m_widget); break;
    case MakeKeyWindow: setMakeKeyWindow(m_widget); break;
    case MouseSelection: setMouseSelection(m_widget); break;
    case LevelAndStyleMask: getMeLevelAndStyleMask(m_widget); break;
    default: break;
    }
}

int CocoaAlwaysOnTop::styleMask(const QWidget *widget)
{
    const QVariant stored = widget->property(StyleMaskProperty);
    // Until a mask is stored it is read from the flags, so the first edit starts from the window
    // as it is.
    return stored.isValid() ? stored.toInt() : maskFromFlags(widget);
}

int CocoaAlwaysOnTop::level(const QWidget *widget)
{
    // Only two levels are reported: a window with WindowStaysOnTopHint reads as PopUpMenuLevel,
    // every other one as NormalLevel.
    return widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? PopUpMenuLevel : NormalLevel;
}

bool CocoaAlwaysOnTop::becomesKeyOnlyIfNeeded(const QWidget *widget)
{
    return widget->property(KeyOnlyIfNeededProperty).toBool();
}

int CocoaAlwaysOnTop::modalDepth()
{
    return modalLoops().size();
}

void CocoaAlwaysOnTop::setStyleMask(QWidget *widget, int mask)
{
    // Stored first, so later styleMask calls return exactly this mask rather than one re-read from
    // the rewritten flags.
    widget->setProperty(StyleMaskProperty, mask);
    // A non-activating panel takes clicks without taking the focus from the front application.
    widget->setAttribute(Qt::WA_ShowWithoutActivating, mask & NonactivatingMask);
    setFlagsKeepingVisibility(widget, flagsForMask(widget, mask));
}

void CocoaAlwaysOnTop::setOnTop(QWidget *widget)
{
    setFlagsKeepingVisibility(widget, widget->windowFlags() | Qt::WindowStaysOnTopHint);
}

void CocoaAlwaysOnTop::setKeyOnlyIfNeeded(QWidget *widget)
{
    widget->setProperty(KeyOnlyIfNeededProperty, true);
}

void CocoaAlwaysOnTop::setMeAlwaysOnTopOnly(QWidget *widget)
{
    setOnTop(widget);
}

void CocoaAlwaysOnTop::setMeNonactivating(QWidget *widget)
{
    setStyleMask(widget, styleMask(widget) | NonactivatingMask);
}

void CocoaAlwaysOnTop::setMeNoTitleBarAndOnTop(QWidget *widget)
{
    TYO7_DEBUG() << "setMeNoTitleBar";
    setOnTop(widget);
    // Mask 0 clears every bit, so flagsForMask makes the window frameless; the on-top hint set
    // just before is kept, because flagsForMask starts from the current flags.
    setStyleMask(widget, 0);
}

void CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndNoTitleBar(QWidget *widget)
{
    // The toolbar variant's result plus the key-only-if-needed property.
    setMeAlwaysOnTopAndNonactivatingAndNoTitleBarForToolbar(widget);
    setKeyOnlyIfNeeded(widget);
}

void CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndNoTitleBarForToolbar(QWidget *widget)
{
    setOnTop(widget);
    setStyleMask(widget, (styleMask(widget) & ~0x8B) | NonactivatingMask);
}

void CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndTitleBar(QWidget *widget)
{
    setOnTop(widget);
    setStyleMask(widget, styleMask(widget) | UtilityMask | NonactivatingMask);
    setKeyOnlyIfNeeded(widget);
}

void CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndClosable(QWidget *widget)
{
    setOnTop(widget);
    setStyleMask(widget, (styleMask(widget) & ~0x9C) | UtilityMask | NonactivatingMask);
    setKeyOnlyIfNeeded(widget);
}

void CocoaAlwaysOnTop::setMeRunModal(QWidget *widget)
{
    // Lets the cleanup tell whether the widget was destroyed while the loop ran.
    QPointer<QWidget> guarded(widget);
    widget->setWindowModality(Qt::ApplicationModal);
    widget->show();
    QEventLoop loop;
    modalLoops().append(&loop);
    // Destroying the widget ends the run, so the loop cannot outlast its window; otherwise only
    // the stop code quits it.
    QObject::connect(widget, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    // exec has returned, so this loop takes itself off the shared list by its address.
    modalLoops().removeOne(&loop);
    if (guarded)
        guarded->setWindowModality(Qt::NonModal);
}

void CocoaAlwaysOnTop::setMeStopModal(QWidget *)
{
    // With no run in progress the call does nothing; with nested runs only the innermost ends and
    // the outer ones keep running.
    if (!modalLoops().isEmpty())
        modalLoops().last()->quit();
}

void CocoaAlwaysOnTop::setMeAlwaysOnTopAndNonactivatingAndClosableAndNoUtility(QWidget *widget)
{
    setOnTop(widget);
    setStyleMask(widget, (styleMask(widget) & ~0x98) | NonactivatingMask);
}

void CocoaAlwaysOnTop::setBecomesKeyOnlyIfNeeded(QWidget *widget)
{
    setKeyOnlyIfNeeded(widget);
}

void CocoaAlwaysOnTop::setMakeKeyWindow(QWidget *widget)
{
    widget->activateWindow();
}

void CocoaAlwaysOnTop::setMouseSelection(QWidget *)
{
}

void CocoaAlwaysOnTop::getMeLevelAndStyleMask(QWidget *widget)
{
    // Only logs the two values; the widget itself is left unchanged.
    TYO7_DEBUG() << "level" << getMeLevel(widget) << "style mask" << getMeStyleMask(widget);
}

int CocoaAlwaysOnTop::getMeLevel(QWidget *widget)
{
    return level(widget);
}

int CocoaAlwaysOnTop::getMeStyleMask(QWidget *widget)
{
    return styleMask(widget);
}
