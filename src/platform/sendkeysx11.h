#pragma once

#include "platform/isendkeys.h"

#include <memory>

// Posts key presses to the focused application of an X display through the
// XTest extension.
class SendKeysX11 final : public ISendKeys
{
    Q_OBJECT
public:
    // Null when the display cannot be opened or lacks XTest; an empty name
    // means the display of the environment.
    static std::unique_ptr<SendKeysX11> open(const QByteArray &displayName = QByteArray());
    ~SendKeysX11() override;

    // One press and release of an X key symbol; false when the display has
    // no key for it (then nothing is posted).
    bool pressAndRealease(unsigned long keySym);

    // Events posted so far (each press and each release counts one).
    int postedEvents() const { return m_posted; }

public slots:
    void sendLeft() override;
    void sendRight() override;
    void sendPageUp() override;
    void sendPageDown() override;

private:
    explicit SendKeysX11(void *display);

    void *m_display;
    int m_posted = 0;
};
