/*
 * Builds the platform's keystroke sender; releasing the unique pointer hands ownership of the
 * XTest sender to the caller.
 */
#include "platform/sendkeyscrossplatform.h"

#include "platform/sendkeysx11.h"

ISendKeys *SendKeysCrossPlatform::factory()
{
    if (std::unique_ptr<SendKeysX11> sender = SendKeysX11::open())
        return sender.release();
    return new ISendKeys;
}
