/*
 * Declares a dialog that is both a QDialog and an InstructorAccount, so it shares the completer
 * and password-rule helpers that EditInstructorAccount also uses through the same base. The
 * constructor takes the cloud manager and the Controller. Slots react to each form field and to
 * the create button, and private helpers are declared for validating fields, parsing a reply and
 * storing the account. The static texts are shared with other dialogs: EditInstructorAccount reads
 * the institution hyperlink and the discipline placeholder.
 */
#pragma once

#include "cloud/account/instructoraccount.h"

#include <QDialog>

class Controller;
class ErrResp;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRegExpValidator;
class QToolButton;

// Creates a cloud account for an instructor who has none, signs it in and
// stores it; bAccountCreated tells the opener.
class CreateInstructorAccount final : public QDialog, public InstructorAccount
{
    Q_OBJECT
public:
    static QString CannotFindInstitutionHyperlink();
    // A plain string, not a function. It is the first discipline item, and EditInstructorAccount
    // sends it as an empty discipline, so any dialog listing disciplines must use this exact text.
    static const QString SelectADisciplineDefaultSetting;
    static QString EmailInvalidInlineMessage();
    static QString PasswordInvalidInlineMessage();
    static QString ConfirmPasswordInvalidInlineMessage();
    static QString CouldNotConnectToNimboInlineMessage();

    CreateInstructorAccount(TallyoNimboManager *manager, Controller *controller, QWidget *parent = nullptr);
    ~CreateInstructorAccount() override;

    bool bAccountCreated = false;

private slots:
    void institutionTextChanged(QString src);
    void firstNameTextChanged(const QString &text);
    void lastNameTextChanged(const QString &text);
    void emailTextChanged(const QString &text);
    void passwordTextChanged(const QString &text);
    void confirmPasswordTextChanged(const QString &text);
    void agreeToPolicyTermsCheckBox(bool bIsChecked);
    QString createButtonClicked();

private:
    void buildForm();
    bool allLineEditTextsFilled() const;
    void updateCreateButton();
    void changeModel(InstructorAccount::eCompleterModel model, QString text);
    bool validatePasswordAndUpdateImages(const QString &password);
    bool validateEmailFailed() const;
    bool validatePasswordFailed() const;
    bool validateConfirmPasswordFailed() const;
    bool parseResponse(QString reply, const ErrResp &err);
    void markField(QLineEdit *field, QLabel *warning, const QString &message);
    void showFailure();
    bool storeAccount(const QString &reply, const QString &password);

    QPushButton *m_createButton = nullptr;
    QRegExpValidator *m_emailValidator = nullptr;
    // Has no default initializer, unlike the widget pointers, so the constructor must set it
    // before any use.
    Controller *m_controller;
    int m_lastErrorCode = -1;
    QString m_lastErrorMessage;

    QLabel *m_heading = nullptr;
    QLineEdit *m_institution = nullptr;
    QComboBox *m_discipline = nullptr;
    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_emailWarning = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_passwordWarning = nullptr;
    QLineEdit *m_confirm = nullptr;
    QLabel *m_confirmWarning = nullptr;
    QToolButton *m_characterIndicator = nullptr;
    QToolButton *m_upperIndicator = nullptr;
    QToolButton *m_lowerIndicator = nullptr;
    QToolButton *m_specialIndicator = nullptr;
    QCheckBox *m_agree = nullptr;
    QLabel *m_warning = nullptr;
};
