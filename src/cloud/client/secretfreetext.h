#pragma once

#include <QString>

// What of a request or reply body may go into the debug log: a text that
// carries a password, a security key or a token is replaced by its length.
class SecretFreeText final
{
public:
    static QString forLog(const QString &text);
};
