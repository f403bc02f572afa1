/*
 * Keeps a message string whose characters what() returns.
 */
#include "usbclickerexception.h"

UsbClickerException::UsbClickerException(const std::string &message)
    : m_message(message)
{
}

const char *UsbClickerException::what() const noexcept
{
    return m_message.c_str();
}
