/*
 * Keeps the construction message; what() returns its buffer, valid while the exception lives.
 */
#include "webvoting/webclickerexception.h"

WebClickerException::WebClickerException(const std::string &message)
    : m_message(message)
{
}

const char *WebClickerException::what() const noexcept
{
    return m_message.c_str();
}
