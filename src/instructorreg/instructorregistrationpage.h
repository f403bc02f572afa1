#pragma once

#include "cloud/account/iinstructorregistrationpage.h"
#include "cloud/account/institutionid.h"

#include <QUuid>
#include <QWidget>

class Controller;
class InstructorRegistration;
class MainWindow;
class QLineEdit;
class QRegExpValidator;
class TallyoNimboManager;
class TallyoSettings;
class TallyoVariables;
class Ui_InstructorRegistrationPage;

// The settings dialog's Registration page: diagnostic information sent
// anonymously or with the instructor's details. It keeps no copy of the
// record; every change goes through the registration's synchronous send.
class InstructorRegistrationPage final : public QWidget,
                                         public InstitutionId,
                                         public IInstructorRegistrationPage
{
    Q_OBJECT
public:
    InstructorRegistrationPage(TallyoNimboManager *nimboManager, Controller *controller, TallyoSettings *settings,
                               TallyoVariables *variables, InstructorRegistration *registration,
                               MainWindow *mainWindow, QWidget *parent);
    ~InstructorRegistrationPage() override;

    QWidget *pageWidget() override { return this; }
    void retrieveSettings() override;
    bool saveSettings(bool &attempted) override;
    bool sendAnonymousInfo(bool &attempted);
    bool validateAndSend(QUuid &institutionId, bool &attempted);
    bool validateEmailFailed() const;
    Ui_InstructorRegistrationPage *widgets() const { return m_ui; }

public slots:
    void anonymousRadioButtonClicked(bool checked);
    void registrationRadioButtonClicked(bool checked);
    void handleInstitutionTextChanged(QString text);

protected:
    void changeEvent(QEvent *event) override;

private:
    bool isRegistered() const;
    QList<QLineEdit *> fields() const;
    void clearMarks();
    void markField(QLineEdit *field);
    void showWarning(const QString &message);
    void setLinkText();
    // After a failed send: the service did not take the record, or it did
    // and the record could not be written to its file.
    void reportFailedSend();

    Ui_InstructorRegistrationPage *m_ui;
    InstructorRegistration *m_registration;
    QRegExpValidator *m_emailValidator;
};
