#pragma once

#include <exception>
#include <string>

// The cloud protocol's exception; the cloud API facade stops it.
class NimboClickerException : public std::exception
{
public:
    NimboClickerException() = default;
    explicit NimboClickerException(const std::string &message);
    ~NimboClickerException() override = default;
    const char *what() const noexcept override;

private:
    std::string m_message;
};
