/*
 * Refuses the program unless it is an absolute path to an executable file, then starts it detached
 * with standard input taken from the null device.
 */
#include "platform/detachedlauncher.h"

#include <QFileInfo>
#include <QProcess>

bool DetachedLauncher::start(const QString &absoluteProgram, const QStringList &arguments,
                             const QString &workingFolder)
{
    const QFileInfo program(absoluteProgram);
    // A relative name, a folder or a non-executable file is refused without any start being tried.
    if (!program.isAbsolute() || !program.isFile() || !program.isExecutable())
        return false;
    QProcess process;
    process.setProgram(program.absoluteFilePath());
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}
