#include "fuzzsupport.h"

#include "platform/workingfolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>

namespace {

QTemporaryDir *&sandboxDir()
{
    static QTemporaryDir *dir = nullptr;
    return dir;
}

// libFuzzer calls no function of the target's when it is done, and the
// corpus runner ends the same way: the folder goes as the process exits.
void removeSandbox()
{
    sandboxDir()->remove();
}

QTemporaryDir *sandbox()
{
    QTemporaryDir *&dir = sandboxDir();
    if (!dir) {
        dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tallyo-fuzz-XXXXXX"));
        std::atexit(removeSandbox);
    }
    return dir;
}

void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// A reader that tells the user about a bad file does so in a modal box: the
// box is closed as soon as its event loop runs, as a user would close it.
void closeModalBoxes()
{
    auto *closer = new QTimer(QCoreApplication::instance());
    closer->setInterval(0);
    QObject::connect(closer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->done(QDialog::Rejected);
    });
    closer->start();
}

} // namespace

namespace FuzzSupport {

void initialize(int *argc, char ***argv)
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Without a session's runtime folder Qt would make one in the temporary
    // folder and leave it there.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = sandbox()->filePath(QStringLiteral(".runtime"));
        if (QDir().mkdir(runtime)
            && QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    // The application object lives as long as the process, like the one in main().
    new QApplication(*argc, *argv);
    // Millions of inputs: the readers' complaints would drown libFuzzer's own report.
    if (qEnvironmentVariableIsEmpty("TALLYO_FUZZ_VERBOSE"))
        qInstallMessageHandler(quietMessages);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    closeModalBoxes();
    WorkingFolder::setPath(sandbox()->path());
    QDir::setCurrent(sandbox()->path());
}

QString path(const QString &relative)
{
    return sandbox()->filePath(relative);
}

QString writeFile(const QString &relative, const QByteArray &bytes)
{
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(bytes);
    return file;
}

void remove(const QString &relative)
{
    const QFileInfo entry(path(relative));
    if (entry.isDir() && !entry.isSymLink())
        QDir(entry.absoluteFilePath()).removeRecursively();
    else
        QFile::remove(entry.absoluteFilePath());
}

Split split(const uint8_t *data, size_t size, int choices)
{
    Split result;
    if (size == 0 || choices <= 0)
        return result;
    result.choice = data[0] % choices;
    result.rest = bytes(data + 1, size - 1);
    return result;
}

} // namespace FuzzSupport

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialize(argc, argv);
    return 0;
}
