/*
 * Declares the forgot-password dialog; the address check and the reset request are public, so they
 * can be called without the form.
 */
#pragma once

#include <QDialog>

class Controller;
class ErrResp;
class QLabel;
class QLineEdit;
class QPushButton;
class QRegExpValidator;
class TallyoNimboManager;

// Asks the cloud service to send password-reset instructions to an address.
class ForgotPassword final : public QDialog
{
    Q_OBJECT
public:
    // A null manager leaves the controller null, and no request is sent.
    ForgotPassword(TallyoNimboManager *manager, QWidget *parent = nullptr);
    ~ForgotPassword() override;

    bool validateEmailFailed() const;
    QString helperPasswordReset(const QString &email, ErrResp &err);

public slots:
    void emailTextChanged(const QString &text);
    void sendButtonClicked();

private:
    TallyoNimboManager *m_manager;
    Controller *m_controller;
    QString m_email;
    QLineEdit *m_emailEdit;
    QLabel *m_emailWarning;
    QLabel *m_warning;
    QPushButton *m_sendButton;
    QRegExpValidator *m_emailValidator;
};
