/*
 * Stores a message at construction and returns it as the exception's C-string explanation.
 */
#include "cloud/base/nimboclickerexception.h"

NimboClickerException::NimboClickerException(const std::string &message)
    : m_message(message)
{
}

const char *NimboClickerException::what() const noexcept
{
    return m_message.c_str();
}
