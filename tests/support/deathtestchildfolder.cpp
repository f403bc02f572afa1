/*
 * Lets a GoogleTest death test's child put its temporary files and mounts inside one folder the
 * parent owns, so the parent can take them down. The parent's constructor makes the folder and
 * publishes its path in an environment variable. A child started with the internal death-test flag
 * copies that path into TMPDIR through enterIfChild, so its later temporary folders land there.
 * After each test, clear reads /proc/self/mountinfo, detaches every mount at or below the folder
 * (deepest first), restores owner write rights and deletes the contents. The destructor clears
 * once more and puts the variable's earlier value back.
 */
#include "deathtestchildfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <sys/mount.h>

namespace {

const char *const childFolderVariable = "TALLYO_DEATH_TEST_TMPDIR";

// A mount point as /proc/self/mountinfo writes it: blanks and backslashes
// as three octal digits.
QByteArray unescaped(const QByteArray &field)
{
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        // A backslash needs three characters after it to be decoded; one with fewer is copied as
        // it stands. For example, "\040" parses as octal 40, which is 32, a blank.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            out.append(char(field.mid(i + 1, 3).toInt(nullptr, 8)));
            i += 3;
        } else {
            out.append(field.at(i));
        }
    }
    return out;
}

// Mount points at or below folder, the deepest first.
QList<QByteArray> mountsUnder(const QByteArray &folder)
{
    QList<QByteArray> found;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The fifth field is the mount point; shorter lines, such as the empty one after the final
        // newline, are skipped.
        if (fields.size() < 5)
            continue;
        const QByteArray point = unescaped(fields.at(4));
        // Appending '/' keeps a sibling such as "/tmp/ab" from matching the folder "/tmp/a".
        if (point == folder || point.startsWith(folder + '/'))
            found.append(point);
    }
    // Longer paths sort first, so a mount nested inside another is detached before the one holding
    // it.
    std::sort(found.begin(), found.end(),
              [](const QByteArray &a, const QByteArray &b) { return a.size() > b.size(); });
    return found;
}

// A folder a child made unwritable (without the rights to mount) would keep
// its files.
void makeWritable(const QString &folder)
{
    // The folder and each subfolder below it get owner write and search rights, without following
    // links, so that clear can delete their entries.
    QFile::setPermissions(folder, QFile::permissions(folder) | QFile::WriteOwner | QFile::ExeOwner);
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::ExeOwner);
    }
}

} // namespace

bool DeathTestChildFolder::enterIfChild(int argc, char **argv)
{
    const bool child = std::any_of(argv, argv + argc, [](const char *argument) {
        // 31 is the length of the flag, so any argument that starts with it counts, including one
        // that carries "=" and a value.
        return std::strncmp(argument, "--gtest_internal_run_death_test", 31) == 0;
    });
    // An unset or empty variable leaves TMPDIR as it was.
    if (child && !qEnvironmentVariableIsEmpty(childFolderVariable))
        qputenv("TMPDIR", qgetenv(childFolderVariable));
    return child;
}

DeathTestChildFolder::DeathTestChildFolder()
    : m_dir(QDir::tempPath() + QStringLiteral("/tallyo-death-tests-XXXXXX"))
    , m_previous(qgetenv(childFolderVariable))
{
    // If the folder could not be made, the variable stays as it was.
    if (m_dir.isValid())
        qputenv(childFolderVariable, QFile::encodeName(m_dir.path()));
}

DeathTestChildFolder::~DeathTestChildFolder()
{
    clear();
    // An empty earlier value is treated as unset.
    if (m_previous.isEmpty())
        qunsetenv(childFolderVariable);
    else
        qputenv(childFolderVariable, m_previous);
}

QString DeathTestChildFolder::path() const
{
    return m_dir.path();
}

bool DeathTestChildFolder::isMountPoint(const QString &path)
{
    // The path is resolved as clear resolves it, to match the mount table's form. It counts only
    // when it appears itself, not when only something below it does.
    return mountsUnder(QFile::encodeName(QFileInfo(path).canonicalFilePath())).contains(
        QFile::encodeName(QFileInfo(path).canonicalFilePath()));
}

void DeathTestChildFolder::clear()
{
    if (!m_dir.isValid())
        return;
    // The mount table holds the path with every link resolved.
    const QString canonical = QFileInfo(m_dir.path()).canonicalFilePath();
    // MNT_DETACH detaches even a busy mount; failures are not checked.
    for (const QByteArray &point : mountsUnder(QFile::encodeName(canonical)))
        ::umount2(point.constData(), MNT_DETACH);
    makeWritable(m_dir.path());
    // Only the entries are removed, because m_dir keeps the folder for the next test.
    const QFileInfoList entries = QDir(m_dir.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                   | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // Links to folders are removed as links, so their targets are left alone.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}
