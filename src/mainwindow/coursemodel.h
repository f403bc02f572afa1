#pragma once

#include <QDir>
#include <QObject>
#include <QString>

class QApplication;

// The working-folder model: makes the working folder the current folder,
// creates "Classes", "Resources" and the deleted-courses folder, copies the
// default files when they are missing, and moves deleted courses to the trash.
class CourseModel final : public QObject
{
    Q_OBJECT
public:
    // Ends the process with status -1 after the disk-write box when the
    // folder tree cannot be created.
    explicit CourseModel(QApplication *application);
    ~CourseModel() override;

    bool createFolderStructure();

    QDir getClassesFolder() const;
    QString getTrashFolderPath() const;
    QString getWorkingFolderAbsolutePath() const;

    // Moves the course folder `name` into the deleted courses under a free
    // name ("name", "name_1", "name_2", ...), returned in `trashName`.
    bool eliminate(QString name, QString &trashName);

    // Whether eliminate() can move the course folder: it exists, the classes
    // and trash folders accept the move and both lie on the same device.
    // Callers ask before anything irreversible happens elsewhere.
    bool canEliminate(const QString &name) const;

    // The free name eliminate() would choose for `name`.
    QString freeTrashName(const QString &name) const;

    bool create(QString name);
    bool edit(QString oldName, QString newName);

private:
    bool makeFolder(const QString &name, const QString &failure);
    void copyDefaultFiles() const;
    static void copyResource(const QString &source, const QString &target, bool text);

    QApplication *m_application = nullptr;
    const QString m_classesFolderName = QStringLiteral("Classes");
    const QString m_trashFolderName = QStringLiteral("DeletedCourses");
    const QString m_imagesFolderName = QStringLiteral("Images");
    const QString m_sessionDataFolderName = QStringLiteral("SessionData");
    QDir m_workingFolder;
    QDir m_classesFolder;
    QDir m_trashFolder;
};
