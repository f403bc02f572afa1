#pragma once

#include <QString>

// The only file names the updater downloads, unpacks and later deletes:
// "tallyo" followed by letters, digits, ".", "_" or "-", ending ".tar.gz".
// A plain name, so it cannot leave the working folder, start with "." or
// "-", or name one of the instructor's data files.
class UpdatePackageName final
{
public:
    static bool isValid(const QString &name);

private:
    UpdatePackageName() = default;
};
