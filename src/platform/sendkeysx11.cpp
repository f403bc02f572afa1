/*
 * Opens an X display, checks that it has the XTest extension, and then posts fake
 * press-and-release pairs for four navigation keys. open is the only way to build a sender, so
 * every instance holds a display that offers XTest, and the destructor closes that display.
 */
#include "platform/sendkeysx11.h"

#include <QByteArray>

// Xlib defines macros that clash with Qt names; keep it after the Qt headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
// The display is kept as void * so the header needs no Xlib types; this turns it back into a
// Display pointer.
Display *display(void *handle)
{
    return static_cast<Display *>(handle);
}
} // namespace

std::unique_ptr<SendKeysX11> SendKeysX11::open(const QByteArray &displayName)
{
    Display *d = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!d)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Without XTest no key can be faked, so the display is closed at once instead of being kept
    // open.
    if (!XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(d);
        return nullptr;
    }
    return std::unique_ptr<SendKeysX11>(new SendKeysX11(d));
}

SendKeysX11::SendKeysX11(void *display)
    : m_display(display)
{
}

SendKeysX11::~SendKeysX11()
{
    XCloseDisplay(display(m_display));
}

bool SendKeysX11::pressAndRealease(unsigned long keySym)
{
    Display *d = display(m_display);
    const KeyCode code = XKeysymToKeycode(d, static_cast<KeySym>(keySym));
    // Keycode 0 means the current keymap has no key for the symbol.
    if (code == 0)
        return false;
    // CurrentTime posts both events without delay, and the flush sends them to the server now
    // rather than when the output buffer next fills.
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
    m_posted += 2;
    return true;
}

void SendKeysX11::sendLeft()
{
    // The result is dropped, so a key missing from the keymap is skipped without notice.
    pressAndRealease(XK_Left);
}

void SendKeysX11::sendRight()
{
    pressAndRealease(XK_Right);
}

void SendKeysX11::sendPageUp()
{
    pressAndRealease(XK_Page_Up);
}

void SendKeysX11::sendPageDown()
{
    pressAndRealease(XK_Page_Down);
}
