#pragma once

#include <string>

// What the base's two-line display can show: printable ASCII, at most 16
// characters a line.
class DisplayText final
{
public:
    static constexpr int LineLength = 16;

    // Reduces UTF-8 text to a display line: control characters are removed,
    // accented letters lose their accents, other characters the display
    // lacks become '?', and the line is cut to LineLength characters.
    static std::string forBaseDisplay(const std::string &utf8);
};
