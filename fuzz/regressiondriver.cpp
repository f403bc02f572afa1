// Runs a fuzz target over files instead of under libFuzzer: every file named
// on the command line, and every file inside a named folder, is handed to the
// target once. The normal build links each target with this driver, so its
// corpus runs as an ordinary test without a second, sanitized build.
#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

// The files of one argument, sorted so a failure names the same file each run.
QStringList inputFiles(const QString &argument)
{
    const QFileInfo info(argument);
    if (!info.isDir())
        return {info.absoluteFilePath()};
    QStringList files;
    QDirIterator it(info.absoluteFilePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    // The arguments are read before the target's start-up sees them: it
    // makes the application object, which may take Qt's own options out.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    LLVMFuzzerInitialize(&argc, &argv);

    int ran = 0;
    for (const QString &argument : arguments) {
        if (!QFileInfo::exists(argument)) {
            std::fprintf(stderr, "no such input: %s\n", qPrintable(argument));
            return 2;
        }
        for (const QString &name : inputFiles(argument)) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read input: %s\n", qPrintable(name));
                return 2;
            }
            const QByteArray bytes = file.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
            ++ran;
        }
    }
    if (ran == 0) {
        std::fprintf(stderr, "no inputs ran\n");
        return 2;
    }
    std::printf("%d inputs ran\n", ran);
    return 0;
}
