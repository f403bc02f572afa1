/*
 * Turns UTF-8 text into one printable-ASCII line by NFKD decomposition and filtering of UTF-16
 * code units.
 */
#include "displaytext.h"

#include <QChar>
#include <QString>

std::string DisplayText::forBaseDisplay(const std::string &utf8)
{
    const QString decomposed = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()))
                                   .normalized(QString::NormalizationForm_KD);
    std::string line;
    line.reserve(LineLength);
    for (const QChar c : decomposed) {
        if (static_cast<int>(line.size()) >= LineLength)
            break;
        const ushort code = c.unicode();
        // "é" decomposes to "e" and a combining accent; the "e" is kept here and the accent is
        // dropped below.
        if (code >= 0x20 && code < 0x7F) {
            line += static_cast<char>(code);
            continue;
        }
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format || code == 0x7F)
            continue;
        // A character beyond the BMP is two code units: the high one becomes one '?' and the low
        // one is skipped.
        if (c.isLowSurrogate())
            continue; // its high half already stood for the character
        line += '?';
    }
    return line;
}
