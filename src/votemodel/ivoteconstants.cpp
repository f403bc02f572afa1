/*
 * Converts remote IDs between four raw bytes and eight hexadecimal digits, and checks that a text
 * ID carries a valid XOR check byte.
 */
#include "votemodel/ivoteconstants.h"

#include "platform/hexconversion.h"
#include "platform/loghandlers.h"

#include <cstdio>

namespace {
bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
}

ClickerID IVoteConstants::convertCharToStringyClickerID(const unsigned char *id)
{
    char text[9];
    // %02X pads each byte to two upper-case digits: bytes 0A 1B 2C 3D give "0A1B2C3D".
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", id[0], id[1], id[2], id[3]);
    return ClickerID(text, 8);
}

void IVoteConstants::convertStringyToCharClickerID(const ClickerID &id, unsigned char *out, unsigned int count)
{
    for (unsigned int j = 0; j < count; ++j) {
        const auto high = static_cast<unsigned char>(id[2 * j]);
        const auto low = static_cast<unsigned char>(id[2 * j + 1]);
        TYO7_DEBUG() << "chars:" << char(high) << char(low);
        // The high digit is weighted by 16: "1F" gives 16*1 + 15 = 31.
        out[j] = static_cast<unsigned char>(16 * convertHexAsciiToChar(high) + convertHexAsciiToChar(low));
    }
}

bool IVoteConstants::validateClickerID(ClickerID &id)
{
    if (id.size() < 8)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (!isHexDigit(id[i]))
            return false;
    }
    unsigned char bytes[4];
    convertStringyToCharClickerID(id, bytes, 4);
    // For "01020300", 01 ^ 02 ^ 03 is 00, which matches byte 3, so the ID is valid.
    return (bytes[0] ^ bytes[1] ^ bytes[2]) == bytes[3];
}
