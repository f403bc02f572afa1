#pragma once

#include <QString>

// Converts one session file of the older CSV form into the XML session
// file and its raw copy, written beside it.
class ILegacySessionConverter
{
public:
    virtual ~ILegacySessionConverter() = default;

    enum class Result {
        Converted,  // written, and the legacy file renamed to ".bak"
        NoQuestion, // nothing to convert: nothing written, the file left in place
        Failed      // not readable, not writable, or not renamed
    };

    // Converts one legacy session file and renames it once converted, so a
    // later failure never makes it convert (and overwrite) a second time.
    virtual Result convertFile(const QString &path) = 0;
};
