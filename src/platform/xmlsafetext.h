#pragma once

#include <QString>

// Text from students, services and old files may hold characters that XML 1.0
// forbids; a file that carries them does not parse again.
class XmlSafeText final
{
public:
    // Drops control characters other than tab, line feed and carriage return,
    // unpaired surrogates, and U+FFFE/U+FFFF. Everything else is kept as it is.
    static QString clean(const QString &text);

    static bool isClean(const QString &text);
};
