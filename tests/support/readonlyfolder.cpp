/*
 * Makes a folder unwritable and undoes only what took effect: as effective root it bind-mounts the
 * folder read-only over itself, otherwise it clears the write bits. makeWritable(), which the
 * destructor also runs, reverts whichever flag is set and clears both, so a second call does
 * nothing.
 */
#include "readonlyfolder.h"

#include <QFile>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

ReadOnlyFolder::ReadOnlyFolder(const QString &path)
    : m_path(path)
{
    const QByteArray where = QFile::encodeName(path);
    if (::geteuid() == 0) {
        if (::mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr) != 0)
            return;
        // The read-only flag takes effect only on a remount of the bind; if that fails, the plain
        // bind is detached so no extra writable mount stays behind.
        if (::mount(nullptr, where.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            ::umount2(where.constData(), MNT_DETACH);
            return;
        }
        m_mounted = true;
        return;
    }
    struct stat info {};
    if (::stat(where.constData(), &info) != 0)
        return;
    m_previousMode = info.st_mode & 07777;
    // For example mode 0755 becomes 0555; if chmod fails nothing changes and m_chmodded stays
    // false.
    m_chmodded = ::chmod(where.constData(), m_previousMode & ~0222u) == 0;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    makeWritable();
}

void ReadOnlyFolder::makeWritable()
{
    const QByteArray where = QFile::encodeName(m_path);
    if (m_mounted)
        ::umount2(where.constData(), MNT_DETACH);
    if (m_chmodded)
        ::chmod(where.constData(), m_previousMode);
    m_mounted = false;
    m_chmodded = false;
}
