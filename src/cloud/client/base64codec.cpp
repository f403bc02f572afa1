/*
 * Forwards each call unchanged to the platform Base64 functions and exposes their alphabet by
 * reference.
 */
#include "cloud/client/base64codec.h"

#include "platform/base64.h"

const std::string &base64CodecChars = base64_chars;

std::string base64CodecEncode(const unsigned char *bytes, unsigned int length)
{
    return base64_encode(bytes, length);
}

std::string base64CodecSEncode(const std::string &text)
{
    return base64_Sencode(text);
}

std::string base64CodecDecode(const std::string &text)
{
    return base64_decode(text);
}
