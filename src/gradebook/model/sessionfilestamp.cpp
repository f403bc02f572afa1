/*
 * Builds a file stamp from stat(): device, inode, size and the nanosecond modification and
 * status-change times of a regular file, and compares stamps field by field.
 */
#include "sessionfilestamp.h"

#include <QFile>

#include <sys/stat.h>

SessionFileStamp SessionFileStamp::of(const QString &path)
{
    SessionFileStamp stamp;
    struct stat info {};
    // A failed stat or a path that is not a regular file, a folder for example, gives the default
    // invalid stamp.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return stamp;
    stamp.m_valid = true;
    stamp.m_device = std::uint64_t(info.st_dev);
    stamp.m_inode = std::uint64_t(info.st_ino);
    stamp.m_size = std::int64_t(info.st_size);
    // Seconds times 10^9 plus nanoseconds: 3 s and 5 ns give 3000000005.
    stamp.m_modified = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.m_changed = std::int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return stamp;
}

bool SessionFileStamp::operator==(const SessionFileStamp &other) const
{
    return m_valid == other.m_valid && m_device == other.m_device && m_inode == other.m_inode
           && m_size == other.m_size && m_modified == other.m_modified && m_changed == other.m_changed;
}
