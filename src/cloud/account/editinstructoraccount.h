/*
 * Declares a dialog that is both a QDialog and an InstructorAccount, so it inherits the
 * institution name map, completer and password patterns and adds its own form. The private slots
 * react to edits of each field and to Save. The private helpers split a save into reading the form
 * into helperFormData, sending it and interpreting the service reply.
 */
#pragma once

#include "cloud/account/instructoraccount.h"

#include <QDialog>
#include <QUuid>

// The manager type taken by the constructor is not declared here; it comes from the forward
// declaration in instructoraccount.h.
class Controller;
class ErrResp;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRegExpValidator;
class QTimer;
class QToolButton;
class TallyoSettings;

// Edits the instructor's cloud profile and, optionally, the password; signs
// in again afterwards and stores the account. bAccountUpdated tells the opener.
class EditInstructorAccount final : public QDialog, public InstructorAccount
{
    Q_OBJECT
public:
    // Plain value bundle of the form: helperGetInstructorAccountDetails receives it by non-const
    // reference, helperSaveInstructorAccountDetails reads it by const reference, and m_formdata
    // holds a copy.
    struct helperFormData
    {
        QString institutionName;
        // Pairs with institutionName; the base's helperLookupInstitutionId returns a null QUuid
        // when the name matches none of the names from the last search.
        QUuid institutionId;
        QString discipline;
        QString firstName;
        QString lastName;
        QString email;
        QString currentPassword;
        QString newPassword;
        QString confirmPassword;
    };

    static QString EmailInvalidInlineMessage();
    static QString PasswordInvalidInlineMessage();
    static QString OldPasswordInvalidInlineMessage();
    static QString ConfirmPasswordInvalidInlineMessage();
    static QString CouldNotConnectToNimboInlineMessage();

    // InstructorAccount has no default constructor, so a manager pointer must reach the base; with
    // a null one the base's search sets err.bErr and empties the name list.
    EditInstructorAccount(TallyoSettings *settings, TallyoNimboManager *manager, QWidget *parent = nullptr);
    ~EditInstructorAccount() override;

    bool bAccountUpdated = false;

private slots:
    void institutionTextChanged(QString src);
    void disciplineChanged(QString discipline);
    void forgotPasswordClicked();
    void firstNameTextChanged(const QString &text);
    void lastNameTextChanged(const QString &text);
    void emailTextChanged(const QString &text);
    void oldPasswordTextChanged(const QString &text);
    void passwordTextChanged(const QString &text);
    void confirmPasswordTextChanged(const QString &text);
    // A slot's return value is dropped when a signal invokes it, so the returned reply is only
    // seen by callers that call it directly.
    QString saveButtonClicked();

private:
    void buildForm();
    void helperSetCurrentEmailPassword();
    QString helperGetInstructorAccountDetails(helperFormData &form, ErrResp &err);
    QString helperSaveInstructorAccountDetails(const helperFormData &form, ErrResp &err);
    bool allLineEditTextsFilled() const;
    void updateSaveButton();
    void changeModel(InstructorAccount::eCompleterModel model, QString text);
    bool validatePasswordAndUpdateImages(const QString &password);
    bool validateEmailFailed() const;
    bool validateOldPasswordFailed() const;
    bool validatePasswordFailed() const;
    bool validateConfirmPasswordFailed() const;
    bool parseResponse(QString reply, const ErrResp &err);
    QString failureMessage(const QString &reply, const ErrResp &err);
    void markField(QLineEdit *field, QLabel *warning, const QString &message);
    void showWarning(const QString &message);
    bool signInAndStore(const QString &password, ErrResp &err, QString &reply);

    QTimer *m_timer;
    TallyoSettings *m_settings;
    Controller *m_controller;
    QString m_profileInstitutionName;
    QUuid m_profileInstitutionId;
    bool m_searchFound = true;
    QString m_profileDiscipline;
    QPushButton *m_saveButton = nullptr;
    QRegExpValidator *m_emailValidator = nullptr;
    int m_lastErrorCode = -1;
    QString m_lastErrorMessage;
    QString m_currentEmail;
    QString m_currentPassword;
    bool m_busy = false;
    bool m_passwordChanged = false;
    helperFormData m_formdata;

    QLabel *m_heading = nullptr;
    QLineEdit *m_institution = nullptr;
    QComboBox *m_discipline = nullptr;
    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_emailWarning = nullptr;
    QLineEdit *m_oldPassword = nullptr;
    QLabel *m_oldPasswordWarning = nullptr;
    QLabel *m_forgotPassword = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_passwordWarning = nullptr;
    QLineEdit *m_confirm = nullptr;
    QLabel *m_confirmWarning = nullptr;
    // These four match showPasswordRules's length, upper, lower and special parameters; that
    // helper sets an icon and a verified property on each according to its rule.
    QToolButton *m_characterIndicator = nullptr;
    QToolButton *m_upperIndicator = nullptr;
    QToolButton *m_lowerIndicator = nullptr;
    QToolButton *m_specialIndicator = nullptr;
    QLabel *m_warning = nullptr;
};
