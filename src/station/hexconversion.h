#pragma once

// The value of one hexadecimal digit ("0"-"9", "A"-"F", "a"-"f"); any other
// character logs "Invalid digit in convertHexAsciiToChar" and gives 0.
unsigned char convertHexAsciiToChar(const unsigned char c);
