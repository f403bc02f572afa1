#pragma once

#include "cloud/account/institutionid.h"
#include "roster/adminwizardconfig.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class IInstructorRegistration;
class LMSIntegrator;
class LMSManagement;
class QEvent;
class QLineEdit;
class QUuid;
class ICourseSettingsDialog;
class Ui_LMSRegistrationPage;

// The "Gradebook" tab of the course settings: where the roster comes from,
// the primary institution, the LMS connection and course the gradebook
// synchronises with, a locally hosted registration server and the upload
// options. With the administrator's LMS_Wizard.xml present the connection
// comes from that file and the course is chosen through "Select Course";
// otherwise the roster source is one of the fixed LMS types.
class LMSRegistrationPage final : public QWidget, public InstitutionId
{
    Q_OBJECT
public:
    // `registration` may be null: the institution is then neither shown nor
    // checked. `settingsWidget` is the dialog, `parent` the page's parent.
    LMSRegistrationPage(TallyoNimboManager *nimboManager, Controller *controller, TallyoSettings *settings,
                        TallyoVariables *variables, IInstructorRegistration *registration, MainWindow *mainWindow,
                        ICourseSettingsDialog *settingsWidget, QWidget *parent = nullptr);
    ~LMSRegistrationPage() override;

    void retrieveSettings();
    // False when the institution was refused or could not be sent; the
    // dialog then stays open on this tab. `registrationSent`: the
    // Registration page already sent the record during this save.
    bool saveSettings(bool registrationSent);
    // After a false saveSettings: true when only the registration service
    // was out of reach; the institution was kept for the background send
    // and the page's other settings were saved.
    bool keptForResend() const { return m_keptForResend; }
    // Takes the LMS type from the settings again and rebuilds the roster manager.
    void updateLMSModel();

    void setCourseNameOnUI(QString course, QString section);
    bool isInstitutionChanged(QLineEdit *field);
    bool validateInstitution(QLineEdit *field, QUuid &id);
    bool validateAndSend(QLineEdit *field);
    void errorMessageOnSendInstitution(QLineEdit *field);

    // The automatic log-in with the credentials saved in LMS_Wizard.xml: true
    // when it ended with a course picked (or the picker closed without Log
    // Out or Cancel).
    bool doAutoLogin();
    bool bbDoAutoLogin();
    bool moodleDoAutoLogin();
    bool sakaiDoAutoLogin();
    bool canvasDoAutoLogin();
    bool d2lDoAutoLogin();

    // The roster manager of the current course for the page's LMS type;
    // roll call reads it through LMSManagement::getCurrentPointer().
    static LMSManagement *LMSmanager;
    // Deletes LMSmanager; for the end of the application (and of tests).
    static void releaseRosterManager();
    // Replaces LMSmanager with one for `type` over the course in `courseFolder`.
    static void rebuildRosterManager(unsigned int type, const QString &courseFolder);
    static const QString NoLmsCourseSelected;
    // The identifier part of the course last shown under "LMS Course:".
    static QString savedCourseId();

public slots:
    void cleanPointersType(int index);
    void selectCourseButtonClicked();
    void lmsAdminWizardDescriptionChanged(QString text);
    void handleInstitutionTextChanged(QString text);
    void handleInstitution2TextChanged(QString text);

protected:
    void changeEvent(QEvent *event) override;

private:
    void fillRosterSources();
    void setInstitutionLinks();
    void clearWarning();
    void showWarning(const QString &message);
    // Marks the field and shows the message; false.
    bool refuseInstitution(QLineEdit *field, const QString &message);
    // The service could not be asked: the institution goes with the record,
    // unsent. False, as the send did not happen.
    bool keepForResend(QLineEdit *field, const QUuid &id);
    void fillConnections();
    bool checkInstitution(QLineEdit *field, bool registrationSent, void (LMSRegistrationPage::*search)(QString));
    void checkRosterFile(unsigned int newType);
    void replaceRosterManager(unsigned int type);
    bool isSingleConnection() const;
    void showNoCourse();
    // Copies the connection the page logs in to into m_adminWizardConfig: the
    // first one while the single description is shown, else the LMS Name
    // choice. False when no connection stands behind that choice.
    bool pickConnection(unsigned int &index);
    template <typename Connector>
    bool plugInAutoLogin();
    template <typename Dialog>
    void runLoginDialog(unsigned int index);
    // Logs the connector in, downloads the course list and lets the user pick.
    bool logInAndPick(LMSIntegrator *connector);
    static QString translatedDescription(const QString &description);
    QString institutionInvalidText() const;
    QString couldNotConnectText() const;

    Ui_LMSRegistrationPage *ui;
    // The cloud manager, controller, settings, identity constants and main
    // window are the InstitutionId base's members.
    ICourseSettingsDialog *m_settingsWidget;
    IInstructorRegistration *m_instructorRegistration;
    unsigned int m_currentLmsType = 1;
    QList<AdminWizardConfig> m_adminWizardConfigList;
    AdminWizardConfig m_adminWizardConfig;
    unsigned int m_adminWizardIndex = 0;
    QStringList m_lmsDescriptionList;
    QString m_selectedCourse;
    QString m_selectedSection;
    bool m_bLogOut = false;
    bool m_bCancel = false;
    bool m_keptForResend = false;
};
