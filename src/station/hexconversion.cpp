/*
 * Maps a digit by its offset from '0', 'A' or 'a', adding 10 for letters: 'b' is 'b' - 'a' + 10 =
 * 11, and 'F' gives 15.
 */
#include "hexconversion.h"

#include "core/loghandlers.h"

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
