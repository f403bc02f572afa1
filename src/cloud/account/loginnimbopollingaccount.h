/*
 * Declares a dialog that signs the instructor in to the cloud account ahead of cloud polling: it
 * keeps the controller, settings and cloud manager given to its constructor, the e-mail, password
 * and message widgets that buildForm() creates, and an outcome code that callers read through
 * getButtonClicked().
 */
#pragma once

#include <QDialog>

class Controller;
class QCloseEvent;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TallyoNimboManager;
class TallyoSettings;

// Signs in to the cloud account before a course is enabled for cloud
// polling. getButtonClicked(): 0 Create Account, 1 cancelled, 2 signed in and stored.
class LoginNimboPollingAccount final : public QDialog
{
    Q_OBJECT
public:
    LoginNimboPollingAccount(Controller *controller, TallyoSettings *settings, TallyoNimboManager *manager,
                             QWidget *parent = nullptr);
    ~LoginNimboPollingAccount() override;

    int getButtonClicked() const { return m_buttonClicked; }
    void showErrorMessage(QString message);
    bool validateUi();

public slots:
    void createAccountClicked();
    void cancelClicked();
    void loginClicked();
    void forgotPasswordClicked(QString link);
    void textChanged(QString text);
    bool isConnectedToNetwork();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    // Takes the sign-in reply text along with the password that was typed, and reports success as
    // a bool.
    bool storeAccount(const QString &reply, const QString &password);

    QPushButton *m_signInButton = nullptr;
    TallyoSettings *m_settings;
    TallyoNimboManager *m_manager;
    Controller *m_controller;
    // Starts at 1, the cancelled code, so a dialog dismissed without any of its buttons reports a
    // cancel.
    int m_buttonClicked = 1;
    QLabel *m_message = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_forgotPassword = nullptr;
    QLabel *m_error = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
