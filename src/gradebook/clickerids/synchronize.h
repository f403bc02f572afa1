/*
 * Declares the synchronisation dialog and the state its slots share during one walk. The walk
 * state is the list copy and its position, the current ID, the m_walking flag and the pacing
 * timer. The gradebook maps are copied once per run and only read while matching. The accessors
 * hand out the dialog's own client, matching dialog, widgets and counters.
 */
#pragma once

#include "rollcall/carddata.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

class ClsRegistrationDownload;
class Controller;
class GradebookWindow;
class QDialogButtonBox;
class QLabel;
class QProgressBar;
class QTimer;
class TallyoSettings;
class TallyoVariables;
class TallyoVuManager;
class WebRegistration;

// The gradebook's registration synchronisation: looks up who owns every
// unregistered ID that voted, registers clear matches in "RemoteID.csv" and
// hands unclear ones to the instructor.
class Synchronize final : public QDialog
{
    Q_OBJECT
public:
    Synchronize(TallyoVuManager *vuManager, TallyoSettings *settings, TallyoVariables *variables,
                GradebookWindow *gradebookWindow, Controller *controller = nullptr);
    ~Synchronize() override;

    void syncComplete();

    ClsRegistrationDownload *registrationClient() const { return registrationDownload; }
    WebRegistration *matchingDialog() const { return webRegistration; }
    QLabel *progressText() const { return m_studentDone; }
    QLabel *walkingLabel() const { return m_label; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QDialogButtonBox *buttonBox() const { return m_buttonBox; }
    int updatedRecordCount() const { return updatedRecords; }
    // This is cleared at the start of each run and before each lookup. It becomes true only after
    // the last ID of the walk has been handled.
    bool isSyncCompleted() const { return syncCompleted; }
    // Takes the place of the built lookup client (tests); the dialog owns it.
    void setRegistrationClient(ClsRegistrationDownload *client);

public slots:
    // Returns only after the dialog has closed, because it runs exec itself.
    void displaySynchronizeWindow();
    // A result of 0 means the lookup was answered, and the walk continues. Any other value ends
    // the walk and shows a warning.
    void downloadRegistrationDone(int result);
    void timerTimeOut();

private:
    void buildForm();
    void setProgress();
    void matchRegistrations();
    bool writeRegistration(const QString &remoteID, const QString &studentID);
    void nextID();
    void scheduleLookup();
    void stopWalk();

    TallyoVuManager *vuManager;
    TallyoSettings *settings;
    TallyoVariables *variables;
    GradebookWindow *gradebookWindow;
    // Owned by the dialog: deleted in the destructor and whenever setRegistrationClient replaces
    // it.
    ClsRegistrationDownload *registrationDownload = nullptr;
    WebRegistration *webRegistration = nullptr;
    // Lookups answered so far in this run. This is the progress bar's value, out of totalStudents.
    int currentStudent = 0;
    int totalStudents = 0;
    // Only registrations that updateRemoteIDFile accepted are counted.
    int updatedRecords = 0;
    // Keys are lowercase "first last" names and values are the matching student IDs. More than one
    // ID for a name sends the choice to the instructor.
    QMap<QString, QStringList> studentIDsByName;
    QMap<QString, bool> firstNameMap;
    QMap<QString, bool> lastNameMap;
    // Keys are uppercase remote IDs and values are owner student IDs, compared in lowercase. It is
    // not updated during a walk.
    QMap<QString, QString> clickerIDMap;
    QStringList unregisteredList;
    // A copy of unregisteredList. Entries may still carry '#', which nextID strips.
    QStringList walkList;
    int walkPosition = 0;
    // Only its keys are used, as lowercase student IDs for the first matching pass.
    QMap<QString, CardData> studentInfoMap;
    QString currentID;
    bool syncCompleted = false;
    // True while a lookup of this run may still be answered.
    bool m_walking = false;
    QTimer *timer = nullptr;

    QLabel *m_label = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_studentDone = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
