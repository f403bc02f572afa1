#pragma once

#include <QString>

#include <cstdint>

// What tells one version of a session file from another: its inode, size
// and change and modification times (to the nanosecond). The checked writer
// replaces a file by a new one, so every write gives a new stamp.
class SessionFileStamp final
{
public:
    // The stamp of the file as it is now; invalid when it cannot be looked at.
    static SessionFileStamp of(const QString &path);

    bool isValid() const { return m_valid; }
    bool operator==(const SessionFileStamp &other) const;
    bool operator!=(const SessionFileStamp &other) const { return !(*this == other); }

private:
    bool m_valid = false;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
    std::int64_t m_size = 0;
    std::int64_t m_modified = 0;
    std::int64_t m_changed = 0;
};
