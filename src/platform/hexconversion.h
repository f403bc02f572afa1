#pragma once

#include <QString>

// The value of one hexadecimal digit ("0"-"9", "A"-"F", "a"-"f"); any other
// character logs "Invalid digit in convertHexAsciiToChar" and gives 0.
unsigned char convertHexAsciiToChar(const unsigned char c);

// Renders a 64-byte report as text, each byte a blank and its lower-case
// hexadecimal value without leading zero, and writes it with the label to
// the debug log (only while debug output is on). Returns the rendered bytes.
QString BufferToOut(const unsigned char *report, const QString &label);
