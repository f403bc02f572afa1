#pragma once

#include <QString>
#include <QUuid>

class IInstructorRegistrationPage;
class MainWindow;
class QWidget;
class TallyoNimboManager;
class TallyoSettings;
class TallyoVariables;

// The instructor registration as the main window and the settings pages see
// it. The settings pages live below the registration's own subsystem, so they
// reach the record through this interface.
class IInstructorRegistration
{
public:
    virtual ~IInstructorRegistration() = default;

    // Whether the registration dialog is due.
    virtual bool isShowInstructorRegistration() = 0;

    // The stored institution name (the file's "institutionName").
    virtual QString institutionName() = 0;

    // Stores the institution, sends the record and saves the file, on the
    // calling thread. On failure the previous institution stays and the
    // result is false.
    virtual bool sendAndSave(const QUuid &institutionUuid, const QString &institutionName) = 0;

    // Resends the record on a worker thread.
    virtual void sendAndSaveInSeparateThread(bool remindLater, bool serverTimeMissing) = 0;

    // The inline warnings shown beside an institution field.
    virtual QString institutionInvalidInlineMessage() const = 0;
    virtual QString couldNotConnectInlineMessage() const = 0;

    // The settings dialog's Registration page over this record, a child of
    // `parent`; null when there is none.
    virtual IInstructorRegistrationPage *createSettingsPage(TallyoNimboManager *nimboManager,
                                                            TallyoSettings *settings, TallyoVariables *variables,
                                                            MainWindow *mainWindow, QWidget *parent) = 0;
};
