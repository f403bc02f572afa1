#pragma once

#include <QString>

// Paths named by files or peers, checked against the folder they must stay
// in. Every link in the part of a path that exists is followed, so neither
// "..", nor a link, nor a name that only looks inside can lead elsewhere.
class ContainedPath final
{
public:
    // The absolute path the file system would reach: links resolved in the
    // part that exists, the rest taken as written. Empty when a link leads
    // nowhere or a loop of links cannot be resolved.
    static QString resolved(const QString &path);

    // True when path resolves to a place below folder (not folder itself).
    static bool isInside(const QString &path, const QString &folder);
};
