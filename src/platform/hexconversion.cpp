/*
 * Helpers for single hexadecimal digits and for dumping 64-byte device reports to the debug log.
 */
#include "hexconversion.h"

#include "platform/loghandlers.h"

unsigned char convertHexAsciiToChar(const unsigned char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned char>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned char>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned char>(c - 'a' + 10);
    TYO7_DEBUG() << "Invalid digit in convertHexAsciiToChar" << int(c);
    return 0;
}

QString BufferToOut(const unsigned char *report, const QString &label)
{
    constexpr int kReportLength = 64;
    // Returns an empty string without building any text when the pointer is null or the category's
    // debug output is off.
    if (!report || !tyo7Category().isDebugEnabled())
        return QString();
    QString text;
    // Each byte takes at most three characters, a blank and two digits, so 64 bytes fit in 192.
    text.reserve(kReportLength * 3);
    // Reads exactly 64 bytes, so report must point to at least that many; byte 0x0a is written as
    // " a" and 0xff as " ff".
    for (int i = 0; i < kReportLength; ++i)
        text += QLatin1Char(' ') + QString::number(report[i], 16);
    TYO7_DEBUG() << label << text;
    return text;
}
