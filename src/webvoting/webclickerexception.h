#pragma once

#include <exception>
#include <string>

// The exception of the web-voting protocol layer; the API facade catches it.
class WebClickerException : public std::exception
{
public:
    WebClickerException() = default;
    explicit WebClickerException(const std::string &message);
    ~WebClickerException() override = default;

    const char *what() const noexcept override;

private:
    std::string m_message;
};
