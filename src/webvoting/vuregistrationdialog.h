#pragma once

#include <QDialog>
#include <QString>

class Controller;
class QPushButton;
class TallyoSettings;
class Ui_TallyoVuSettings;

// What the web-voting registration dialog and the older cloud registration
// dialog have in common: the same form, the same checks of what was
// entered, the school look-up for a ZIP code and the order of a submit.
// Each dialog says which service it talks to and keeps its own texts.
class VuRegistrationDialog : public QDialog
{
    Q_OBJECT
public:
    ~VuRegistrationDialog() override;

    // Warns about the first missing or mismatched entry; a ZIP code that was
    // changed since the last look-up is looked up again.
    bool checkInput();

    Ui_TallyoVuSettings *form() const { return m_ui; }
    QPushButton *submitButton() const { return m_submit; }
    QPushButton *cancelButton() const { return m_cancel; }

public slots:
    void lookUpSlot();
    void submitClicked();
    void allowedToggled(bool checked);
    virtual void manageClicked() = 0;

protected:
    // What the service holds for the instructor, shown in the form.
    struct Account
    {
        bool enabled = false;
        QString email, password, first, middle, last, zip, school;
    };

    VuRegistrationDialog(const QString &name, TallyoSettings *settings, QWidget *parent);

    // Fills the form from the service's account. The schools for its ZIP
    // code are looked up; with keepListed the names already in the list stay.
    void showAccount(const Account &account, bool keepListed, Qt::MatchFlags schoolMatch);
    // What the form holds now, "enabled" being the course's participation.
    Account entered() const;
    void warn(const QString &text, const QString &informative);
    TallyoSettings *settings() const { return m_settings; }
    QString currentCourse() const;

    // Stores the account entered, registers the course and, when the course
    // is not allowed, deletes it from the service again. An account that
    // could not be stored is shown as a write failure and nothing is sent;
    // the result is then false.
    template <class Manager>
    bool sendRegistration(Manager &manager, const QString &accountFile)
    {
        const Account account = entered();
        if (!manager.storeUserInfo(account.email, account.password)) {
            accountNotStored(accountFile);
            return false;
        }
        manager.registerCourse(account.email, account.password, account.first, account.middle, account.last,
                               account.zip, account.school);
        if (!account.enabled)
            manager.deleteCourse(currentCourse());
        return true;
    }
    void accountNotStored(const QString &file);

private:
    virtual bool checkConnection(bool pureCheck) = 0;
    virtual QStringList schoolsFor(const QString &zip) = 0;
    // Sends what was entered; false when there is no service to send it to.
    virtual bool registerEntered() = 0;

    Ui_TallyoVuSettings *m_ui;
    TallyoSettings *m_settings;
    QString m_lastLookedUpZip;
    QPushButton *m_submit = nullptr;
    QPushButton *m_cancel = nullptr;
};
