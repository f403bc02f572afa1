#pragma once

#include <exception>
#include <string>

// A failure of the USB device layers; the protocol layer catches it at its
// boundary and turns it into a false result.
class UsbClickerException : public std::exception
{
public:
    UsbClickerException() = default;
    explicit UsbClickerException(const std::string &message);
    ~UsbClickerException() override = default;

    const char *what() const noexcept override;

private:
    std::string m_message;
};
