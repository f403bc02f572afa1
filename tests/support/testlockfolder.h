#pragma once

#include "station/stationlib/tallyostation.h"

#include <string>

// The folder a test executable's base-station locks go to: a folder inside
// its own temporary folder, so a run leaves no lock files in /tmp. A test
// that points the locks elsewhere comes back here, not to the library's
// default.
namespace TestLockFolder {

inline std::string &path()
{
    static std::string folder;
    return folder;
}

inline void restore()
{
    tallyo_lock_folder_set(path().empty() ? nullptr : path().c_str());
}

} // namespace TestLockFolder
