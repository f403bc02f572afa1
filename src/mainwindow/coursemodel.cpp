/*
 * Sets up and maintains the folder tree under the working folder. The constructor calls
 * createFolderStructure(), and any failure there ends the process. That method makes the working
 * folder current, ensures Classes and Resources exist, and copies the default files. It then
 * ensures Resources/DeletedCourses exists and moves m_workingFolder into Classes. Deleting a
 * course renames it into the trash under a free name, and canEliminate() checks beforehand whether
 * that rename can succeed.
 */
#include "coursemodel.h"
#include "platform/deliberateexit.h"

#include "platform/atomicfilewriter.h"
#include "platform/error.h"
#include "platform/loghandlers.h"
#include "platform/workingfolder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

#include <cstdlib>

namespace {

void fatalLine(const QString &text)
{
    errorMessageHandler(QtFatalMsg, QMessageLogContext(), text);
}

// Compares stat() device numbers. Returns false when either path cannot be stat'ed, so a missing
// path counts as another device.
bool sameDevice(const QString &first, const QString &second)
{
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(first).constData(), &a) != 0)
        return false;
    if (::stat(QFile::encodeName(second).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev;
}

} // namespace

CourseModel::CourseModel(QApplication *application)
    : m_application(application)
    , m_workingFolder(QDir::current())
{
    if (createFolderStructure())
        return;
    Error::critical(nullptr, tr("Error writing to disk"), tr("Unable to create course sub-folders."),
                    m_workingFolder.absolutePath());
    TYO7_DEBUG() << "An error occurred in creating classes and trash folder. Exiting application";
    fatalLine(QStringLiteral("CourseModel::CourseModel(): Ops: An error occurred in creating classes and trash "
                             "folder. Exiting application!"));
    DeliberateExit::now(-1);
}

CourseModel::~CourseModel() = default;

bool CourseModel::createFolderStructure()
{
    const QString working = WorkingFolder::path();
    // QDir::setCurrent() makes relative paths anywhere in the process resolve under the working
    // folder.
    m_workingFolder = QDir(working);
    QDir::setCurrent(working);

    m_classesFolder = QDir(working + QLatin1Char('/') + m_classesFolderName);
    if (m_classesFolder.exists()) {
        TYO7_DEBUG() << "Classes folder already existes";
    } else {
        TYO7_DEBUG() << "Going to create classes folder";
        if (!makeFolder(m_classesFolderName,
                        QStringLiteral("CourseModel::createFolderStructure(): Ops: Error creating directory %1")
                            .arg(m_classesFolderName)))
            return false;
    }

    // m_trashFolder first points at Resources, which holds the trash, and is reset to the trash
    // folder itself below.
    m_trashFolder = QDir(working + QStringLiteral("/Resources"));
    if (!m_trashFolder.exists()
        && !makeFolder(QStringLiteral("Resources"),
                       QStringLiteral("CourseModel::createFolderStructure(): Ops: failed to create Resource folder")))
        return false;

    copyDefaultFiles();

    const QString resources = m_trashFolder.absolutePath();
    m_trashFolder = QDir(resources + QLatin1Char('/') + m_trashFolderName);
    if (!m_trashFolder.exists() && !QDir(resources).mkdir(m_trashFolderName)) {
        fatalLine(QStringLiteral("CourseModel::createFolderStructure(): Ops: failed to create trash folder %1")
                      .arg(m_trashFolderName));
        return false;
    }

    // This must come last: copyDefaultFiles() builds its targets from m_workingFolder. After this
    // step, getWorkingFolderAbsolutePath() returns the Classes path.
    if (m_workingFolder.cd(m_classesFolderName))
        TYO7_DEBUG() << "Moved inside the classes folder";
    return true;
}

bool CourseModel::makeFolder(const QString &name, const QString &failure)
{
    // mkdir() on a plain file of that name fails as well, which is what we want.
    if (m_workingFolder.mkdir(name))
        return true;
    fatalLine(failure);
    return false;
}

void CourseModel::copyDefaultFiles() const
{
    const QString working = m_workingFolder.absolutePath();
    copyResource(QStringLiteral(":/LMS/Config/resources/Deployment/LMSFiles/Config.xml"),
                 working + QStringLiteral("/Resources/Config.xml"), true);
    copyResource(QStringLiteral(":/resources/Deployment/CommonFiles/QuickStartGuide.pdf"),
                 working + QStringLiteral("/QuickStartGuide.pdf"), false);
    copyResource(QStringLiteral(":/resources/Deployment/CommonFiles/UserGuide.pdf"),
                 working + QStringLiteral("/UserGuide.pdf"), false);
}

// An existing target is never overwritten, and a resource that cannot be opened is skipped without
// a message. Text mode turns CRLF into LF while reading; the PDFs are read as raw bytes.
void CourseModel::copyResource(const QString &source, const QString &target, bool text)
{
    if (QFileInfo::exists(target))
        return;
    QFile in(source);
    const QIODevice::OpenMode textMode = text ? QIODevice::Text : QIODevice::NotOpen;
    if (!in.open(QIODevice::ReadOnly | textMode))
        return;
    const QByteArray content = in.readAll();
    const AtomicFileWriter::Result written = AtomicFileWriter::write(target, content);
    if (!written)
        TYO7_DEBUG() << "cannot copy" << source << written.errorString;
}

QDir CourseModel::getClassesFolder() const
{
    return m_classesFolder;
}

QString CourseModel::getTrashFolderPath() const
{
    return m_trashFolder.absolutePath();
}

QString CourseModel::getWorkingFolderAbsolutePath() const
{
    return m_workingFolder.absolutePath();
}

// Tries name, then name_1, name_2, and so on. The regex rewrites only the trailing counter: for
// "Bio", with Bio and Bio_1 taken, it returns Bio_2. For "Lab_5" it goes to Lab_5_1, then Lab_5_2.
QString CourseModel::freeTrashName(const QString &name) const
{
    QString trashName = name;
    if (!m_trashFolder.exists(trashName))
        return trashName;
    int counter = 1;
    trashName = name + QStringLiteral("_1");
    static const QRegularExpression counterSuffix(QStringLiteral("_\\d+$"));
    while (m_trashFolder.exists(trashName)) {
        ++counter;
        trashName.replace(counterSuffix, QStringLiteral("_") + QString::number(counter));
    }
    return trashName;
}

bool CourseModel::eliminate(QString name, QString &trashName)
{
    trashName = freeTrashName(name);
    const QString from = m_classesFolder.absolutePath() + QLatin1Char('/') + name;
    const QString to = m_trashFolder.absolutePath() + QLatin1Char('/') + trashName;
    // A plain rename fails across devices, which is why canEliminate() compares devices first.
    if (QDir().rename(from, to))
        return true;
    fatalLine(QStringLiteral("CourseModel::eliminate(): Ops: Error moving %1 to trash").arg(name));
    return false;
}

bool CourseModel::canEliminate(const QString &name) const
{
    // Rejects names that could point outside Classes or at Classes itself.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return false;
    const QString classes = m_classesFolder.absolutePath();
    const QString trash = m_trashFolder.absolutePath();
    const QFileInfo course(classes + QLatin1Char('/') + name);
    if (!course.isDir() || course.isSymLink())
        return false;
    const QFileInfo trashInfo(trash);
    // Moving a folder rewrites its ".." entry, so the folder itself must be
    // writable too, not just the two parents.
    if (!trashInfo.isDir() || !trashInfo.isWritable() || !QFileInfo(classes).isWritable() || !course.isWritable())
        return false;
    return sameDevice(course.absoluteFilePath(), trash);
}

// Both report failure every time, without touching the disk.
bool CourseModel::create(QString)
{
    return false;
}

bool CourseModel::edit(QString, QString)
{
    return false;
}
