#pragma once

#include <QString>

// Converts one session file of the older CSV form into the XML session
// file and its raw copy, written beside it.
class ILegacySessionConverter
{
public:
    virtual ~ILegacySessionConverter() = default;

    // True when the files were written, or when the CSV file holds no
    // question and nothing had to be written.
    virtual bool processFile(const QString &path) = 0;
};
