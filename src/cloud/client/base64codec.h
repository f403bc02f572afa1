#pragma once

#include <string>

// The exchange's Base64 names; they are the settings store's codec under
// the names the exchange's users know, not a second implementation.
extern const std::string &base64CodecChars;

std::string base64CodecEncode(const unsigned char *bytes, unsigned int length);
std::string base64CodecSEncode(const std::string &text);
// Stops at the first "=" or character outside the alphabet.
std::string base64CodecDecode(const std::string &text);
