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

namespace {

QTemporaryDir *sandbox()
{
    static QTemporaryDir *dir = nullptr;
    if (!dir)
        dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tallyo-fuzz-XXXXXX"));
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
