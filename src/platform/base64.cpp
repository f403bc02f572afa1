/*
 * Encodes bytes as Base64 text, turning each group of three bytes into four symbols, with '='
 * padding for a final one or two bytes. Decoding does the reverse: it folds each symbol's six bits
 * into a 24-bit group and emits three bytes per four symbols. base64_Sencode hands a string's
 * bytes to the byte encoder. Decoding stops at the first padding or non-alphabet character.
 */
#include "base64.h"

const std::string base64_chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace {
bool isBase64(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
} // namespace

std::string base64_encode(unsigned char const *bytes, unsigned int length)
{
    std::string out;
    // Each started group of three bytes becomes four symbols, so 5 bytes reserve 8.
    out.reserve(((length + 2) / 3) * 4);
    unsigned int i = 0;
    // i + 2 < length admits only whole groups; for length 5 the loop handles bytes 0 to 2 and
    // leaves i at 3 with two bytes over.
    for (; i + 2 < length; i += 3) {
        const unsigned int group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            out += base64_chars[(group >> shift) & 0x3F];
    }
    const unsigned int rest = length - i;
    if (rest == 0)
        return out;
    unsigned int group = bytes[i] << 16;
    if (rest == 2)
        group |= bytes[i + 1] << 8;
    out += base64_chars[(group >> 18) & 0x3F];
    out += base64_chars[(group >> 12) & 0x3F];
    // One leftover byte gives two symbols and two '='; two leftover bytes give three symbols and
    // one '='.
    out += rest == 2 ? base64_chars[(group >> 6) & 0x3F] : '=';
    out += '=';
    return out;
}

std::string base64_Sencode(std::string const &text)
{
    return base64_encode(reinterpret_cast<unsigned char const *>(text.data()), static_cast<unsigned int>(text.size()));
}

std::string base64_decode(std::string const &text)
{
    std::string out;
    unsigned int group = 0;
    int count = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '=' || !isBase64(c))
            break;
        // find always succeeds here, because isBase64 has already accepted c.
        group = (group << 6) | static_cast<unsigned int>(base64_chars.find(static_cast<char>(c)));
        if (++count == 4) {
            out += static_cast<char>((group >> 16) & 0xFF);
            out += static_cast<char>((group >> 8) & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    // A single leftover symbol holds only six bits, less than a byte, so it yields nothing; two
    // symbols yield one byte, three yield two.
    if (count >= 2) {
        // Aligns the partial group as if it were padded to four symbols: with count 2, its 12 bits
        // move up 12 places.
        group <<= 6 * (4 - count);
        out += static_cast<char>((group >> 16) & 0xFF);
        if (count == 3)
            out += static_cast<char>((group >> 8) & 0xFF);
    }
    return out;
}
