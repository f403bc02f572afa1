#pragma once

#include "updater/iupdater.h"

#include <QString>
#include <QStringList>

class ActionList;
class TallyoVariables;

// Moves a file or a whole folder tree entry by entry, reusing folders that
// exist at the target and removing each source folder once it is empty.
// Stops at the first entry that cannot be moved (a taken target name).
bool renameRecursivelyOnMac(const QString &source, const QString &target);

// The one concrete updater: unpacks the package with tar, exchanges the
// application bundle with rollback and starts the new version. Keeps the
// names of the original installer; on Linux the bundle is a folder whose
// executable lies in Contents/MacOS.
class UpdaterMac final : public IUpdater
{
    Q_OBJECT
public:
    UpdaterMac(ActionList *actions, TallyoVariables *variables);
    ~UpdaterMac() override;

    bool isScorvelRunning() override;
    bool checkForScorvelOpen() override;
    bool unzip() override;
    bool renameOld_tallyo() override;
    bool rollback_renameOld_tallyo() override;
    bool renameOld_scorvel() override;
    bool rollback_renameOld_scorvel() override;
    bool renameNew_tallyo() override;
    bool rollback_renameNew_tallyo() override;
    bool renameNew_scorvel() override;
    bool rollback_renameNew_scorvel() override;
    bool launchNewInstance() override;

    // Process ID of the running gradebook, -1 when none runs, 0 when the
    // search did not finish.
    int scorvelFound();
    void forceCloseScorvel(const int &processId);

    // Waits for the unpacking tar; the defaults are 30 s to start and 800 s
    // to finish. The listing before it always waits as long as the defaults.
    void setTarTimeouts(int startMs, int finishMs);
    void setTarProgram(const QString &program) { m_tarProgram = program; }
    // The arguments that unpack the package into the new-version folder.
    QStringList tarArguments() const;
    // The executable of the bundle that launchNewInstance starts.
    QString newInstanceExecutable() const;

private:
    struct TarRun {
        bool started = false;
        bool finished = false;
        bool normalExit = false;
        int exitCode = -1;
        QByteArray output;
    };
    TarRun runTar(const QStringList &arguments, int startMs, int finishMs, bool waitCursor) const;
    bool listedEntriesAreSafe(QString *reason) const;
    bool extractedEntriesAreSafe(QString *reason) const;
    // Moves a bundle back as a whole, or entry by entry when that fails.
    static bool moveBundle(const QString &source, const QString &target);

    QString appBundleName;
    QString scorvelBundleName;
    QString m_applicationName;
    QString m_tarProgram = QStringLiteral("tar");
    static constexpr int DefaultTarStartMs = 30000;
    static constexpr int DefaultTarFinishMs = 800000;
    int m_tarStartMs = DefaultTarStartMs;
    int m_tarFinishMs = DefaultTarFinishMs;
};
