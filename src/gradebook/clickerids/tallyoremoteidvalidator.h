#pragma once

#include <QString>

// A remote's ID is eight hexadecimal digits; the last two are the XOR of
// the first three bytes.
class tallyoRemoteIDValidator
{
public:
    tallyoRemoteIDValidator() = default;
    static bool checkSum(const QString &id);
};
