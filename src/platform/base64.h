#pragma once

#include <string>

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
extern const std::string base64_chars;

std::string base64_encode(unsigned char const *bytes, unsigned int length);
std::string base64_Sencode(std::string const &text);
// Reads up to the first character outside the alphabet (padding, a line
// break or anything else) and decodes what was read.
std::string base64_decode(std::string const &text);
