#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TallyoNimboManager;

// Asks for the stored cloud account's password before the course's cloud
// settings may be edited; compared locally, nothing is sent.
class ValidatePassword final : public QDialog
{
    Q_OBJECT
public:
    static QString ConfirmPasswordInvalidInlineMessage();

    ValidatePassword(TallyoNimboManager *manager, QWidget *parent = nullptr);
    ~ValidatePassword() override;

    bool bPasswordValidated = false;

public slots:
    void passwordTextChanged(const QString &text);
    void continueButtonClicked();
    void forgotPasswordClicked();

private:
    TallyoNimboManager *m_manager;
    QString m_email;
    QString m_password;
    QLabel *m_emailAddress;
    QLineEdit *m_passwordEdit;
    QLabel *m_warning;
    QPushButton *m_continueButton;
};
