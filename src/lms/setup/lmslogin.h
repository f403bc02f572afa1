#pragma once

#include "lms/setup/lmslogindialog.h"
#include "roster/adminwizardconfig.h"

#include <QString>

class LMSConfig;
class LMSIntegrator;
class TallyoSettings;
class TallyoVariables;
class Ui_LMSLogin;

// Log-in to a Blackboard, Moodle or Sakai connection with a user name and a
// password or, where the connection has a single-sign-on key, a security key.
// Proves the entries with a temporary connector, stores or clears the saved
// credentials, then hands the stored course to the caller's connector or lets
// the user pick one. Callers run it with exec() and read `cancelled`,
// `loggedOut` and isCourseSelected(); Escape and the close box count as Cancel.
class LMSLogin final : public LmsLoginDialog
{
    Q_OBJECT
public:
    LMSLogin(TallyoSettings *settings, TallyoVariables *variables, const AdminWizardConfig &config,
             unsigned int index, bool saveSelection, LMSIntegrator *integrator, QWidget *parent = nullptr);
    ~LMSLogin() override;

private slots:
    void loginButtonClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    // Connected by address: as a slot its name would make the form look for
    // a widget called "link" to connect it to.
    void on_link_Clicked(QString link);
    bool hasSsoKey() const;
    void retranslate();
    void showEmptyFieldMessage(const QString &message);
    void storeCredentials(const QString &userName, const QString &password, const QString &securityKey);
    void pickCourse(const QMap<QString, QString> &courses);
    void confirmStoredCourse(const QMap<QString, QString> &courses, LMSIntegrator *temporary);

    Ui_LMSLogin *ui = nullptr;
    TallyoVariables *variables = nullptr;
    TallyoSettings *settings = nullptr;
    LMSIntegrator *integrator = nullptr;
    LMSConfig *lmsConfig = nullptr;
    AdminWizardConfig wizardConfig;
    unsigned int wizardIndex = 0;
    bool saveSelection = false;
};
