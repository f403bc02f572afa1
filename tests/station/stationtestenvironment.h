/*
 * Gives each station test short time-outs and its own lock folder inside a temporary working
 * folder, and puts the earlier time-outs and lock folder back on destruction. serialInfo and
 * hidInfo build the device descriptions that tallyo_station_open takes.
 */
#pragma once

#include "station/stationlib/tallyostation.h"
#include "support/tempworkingfolder.h"
#include "support/testlockfolder.h"

#include <QByteArray>
#include <QDir>

#include <string>

// Short time-outs and a private lock folder for one test; both are put back
// afterwards.
class StationTestEnvironment final
{
public:
    StationTestEnvironment()
    {
        // Saved before the quick values replace them, so the destructor can put back whatever was
        // in force before the test.
        tallyo_timeouts_get(&m_saved);
        TallyoTimeouts quick = {400, 200, 10, 1, 1, 1};
        tallyo_timeouts_set(&quick);
        m_lockFolder = QDir(m_folder.path()).filePath("locks").toStdString();
        QDir().mkpath(QString::fromStdString(m_lockFolder));
        tallyo_lock_folder_set(m_lockFolder.c_str());
    }
    ~StationTestEnvironment()
    {
        // Restores in the reverse order of the constructor's set-up.
        tallyo_timeouts_set(&m_saved);
        TestLockFolder::restore();
    }

    const std::string &lockFolder() const { return m_lockFolder; }
    std::string path(const char *name) const
    {
        return QDir(m_folder.path()).filePath(QString::fromUtf8(name)).toStdString();
    }

private:
    TempWorkingFolder m_folder;
    TallyoTimeouts m_saved = {};
    std::string m_lockFolder;
};

inline TallyoStationInfo serialInfo(const std::string &path)
{
    TallyoStationInfo info = {};
    info.present = 1;
    info.kind = TALLYO_STATION_24GHZ_SERIAL;
    std::mbstowcs(info.path.serial, path.c_str(), TALLYO_PATH_CHARS - 1);
    return info;
}

inline TallyoStationInfo hidInfo(int kind, const std::string &path)
{
    TallyoStationInfo info = {};
    info.present = 1;
    info.kind = kind;
    path.copy(info.path.hid, TALLYO_PATH_CHARS - 1);
    return info;
}
