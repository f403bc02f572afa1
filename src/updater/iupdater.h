#pragma once

#include <QDir>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class ActionList;
class QAction;
class TallyoVariables;
class UpdaterGUI;

// Installs a downloaded update package in the working folder in a fixed list
// of reversible steps. A failed step is undone together with every step
// before it, and the instructor may try again, restore again or download by
// hand. The next start finishes the work (postInstallation).
// Every step and rollback returns true when done; the engine reports
// failures only through the failure dialogs.
class IUpdater : public QObject
{
    Q_OBJECT
public:
    using Step = bool (IUpdater::*)();

    IUpdater(ActionList *actions, TallyoVariables *variables, QObject *parent = nullptr);
    ~IUpdater() override;

    virtual void setView(UpdaterGUI *view);
    virtual bool isScorvelRunning() = 0;
    // True while an entry "updateFlag" exists in the working folder.
    virtual bool updating();
    // Runs the steps in order; a failure rolls back from the failed step down.
    virtual void run();

public slots:
    // Removes flagged archive folders, downloaded packages and the update
    // flag, then triggers the registered action.
    virtual void postInstallation();

public:
    virtual void rollback(unsigned &step);

    virtual bool checkForScorvelOpen();
    virtual bool rollback_checkForScorvelOpen();
    virtual bool prepareFolders();
    virtual bool rollback_prepareFolders();
    virtual bool unzip();
    virtual bool rollback_unzip();
    virtual bool renameOld_Libs();
    virtual bool rollback_renameOld_Libs();
    virtual bool renameOld_tallyo();
    virtual bool rollback_renameOld_tallyo();
    virtual bool renameOld_scorvel();
    virtual bool rollback_renameOld_scorvel();
    virtual bool renameOld_scorvelLibs();
    virtual bool rollback_renameOld_scorvelLibs();
    virtual bool renameOld_ResourcesContents();
    virtual bool rollback_renameOld_ResourcesContents();
    virtual bool renameNew_Libs();
    virtual bool rollback_renameNew_Libs();
    virtual bool renameNew_tallyo();
    virtual bool rollback_renameNew_tallyo();
    virtual bool renameNew_scorvel();
    virtual bool rollback_renameNew_scorvel();
    virtual bool renameNew_scorvelLibs();
    virtual bool rollback_renameNew_scorvelLibs();
    virtual bool renameNew_ResourcesContents();
    virtual bool rollback_renameNew_ResourcesContents();
    virtual bool renameOld_mainFolderContents();
    virtual bool rollback_renameOld_mainFolderContents();
    virtual bool renameNew_mainFolderContents();
    virtual bool rollback_renameNew_mainFolderContents();
    virtual bool additionalWork();
    virtual bool rollback_additionalWork();
    virtual bool launchNewInstance();
    virtual bool rollback_launchNewInstance();
    virtual bool closeInstance();
    virtual bool rollback_closeInstance();
    virtual bool zipLibsFolder(QString source, QString target);
    virtual bool unzip(QString source, QString target);

    void setPackageName(const QString &name) { packageName = name; }
    QString getPackageName() const { return packageName; }
    void setArchive(bool keep) { archive = keep; }
    void setForceScorvel(bool force) { forceScorvel = force; }
    bool isArchive() const { return archive; }
    bool isForceScorvel() const { return forceScorvel; }
    void registerCallbackPostInstall(QAction *action) { postInstallAction = action; }
    UpdaterGUI *getView() const { return view; }

    // Empties a folder: sub-folders first (innermost entries first), then
    // files; a symbolic link is removed itself and never followed. Hidden
    // entries other than ".DS_Store" stay. The folder itself stays.
    static bool emptyDir(QDir &folder);

    QString currentPath(const QString &name) const;
    QString archivePath(const QString &name) const;
    QString oldVersionPath(const QString &name) const;
    QString newVersionPath(const QString &name) const;

    // Shows the update-failure dialog and acts on its answer: try again
    // restarts the download, anything else ends the attempt.
    void reportUpdateFailure();

    int stepCount() const { return stepList.size(); }

protected:
    // The working folder: the process's current folder, which the
    // constructor makes the folder that holds the application bundle.
    QDir workingFolder() const { return QDir::current(); }
    // A text passed straight to the dump log "logdump.txt".
    static void logLine(const QString &text);
    static QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
    // Deletes the downloaded packages lying in the working folder.
    void removePackages();

    QList<Step> stepList;
    QList<Step> rollbackList;
    TallyoVariables *variables;
    bool archive = true;
    bool forceScorvel = false;
    QString packageName;
    QString archiveFolderName;
    QString versionFolderName;
    QString newVersionFolderName;
    QString resourcesFolderName;
    QString helpFileName;
    QString seedFileName;
    QString updateFlagFileName;
    QString deleteAfterFileName;
    ActionList *actionList;
    UpdaterGUI *view = nullptr;
    QAction *postInstallAction = nullptr;
    QStringList mainFolderFiles;

private:
    // Runs the rollbacks from step down to 0; false at the first that fails.
    bool rollbackSteps(unsigned step);
    void writeFlagFile(const QString &path, const QByteArray &text, bool logOpened);
};
