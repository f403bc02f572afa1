#pragma once

#include "webvoting/vuregistrationdialog.h"

#include <QCoreApplication>
#include <QDialog>

class Controller;
class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TallyoSettings;
class TallyoVuManager;
class TallyoVuPage;

// The form of the web-voting registration dialog.
class Ui_TallyoVuSettings
{
    // The form's texts belong to the window's own translation context.
    Q_DECLARE_TR_FUNCTIONS(TallyoVuSettings)

public:
    QLabel *label = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *email = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *confirmEmail = nullptr;
    QLabel *label_4 = nullptr;
    QLineEdit *psw = nullptr;
    QLabel *label_5 = nullptr;
    QLineEdit *confirmPsw = nullptr;
    QLabel *label_6 = nullptr;
    QLineEdit *firstName = nullptr;
    QLabel *label_7 = nullptr;
    QLineEdit *middleName = nullptr;
    QLabel *label_8 = nullptr;
    QLineEdit *lastName = nullptr;
    QLabel *label_9 = nullptr;
    QLineEdit *zipCode = nullptr;
    QToolButton *lookUp = nullptr;
    QLabel *label_10 = nullptr;
    QComboBox *univList = nullptr;
    QLabel *label_11 = nullptr;
    QButtonGroup *AllowButtonGroup = nullptr;
    QRadioButton *allowed = nullptr;
    QRadioButton *notAllowed = nullptr;
    QLabel *allowedInfo = nullptr;
    QLabel *notAllowedInfo = nullptr;
    QLabel *manageLabel = nullptr;
    QToolButton *manage = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// Registers the instructor with the web-voting service and allows or refuses
// web voting for the current course. Submitting stores the account in the
// configuration file and registers the course through the manager.
class TallyoVuSettings final : public VuRegistrationDialog
{
    Q_OBJECT
public:
    TallyoVuSettings(TallyoVuManager *manager, TallyoSettings *settings, Controller *controller, TallyoVuPage *page);
    ~TallyoVuSettings() override;

    void loadData();
    bool checkNetworkConnectionWithVuServer(bool pureCheck);

public slots:
    void manageClicked() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool checkConnection(bool pureCheck) override;
    QStringList schoolsFor(const QString &zip) override;
    bool registerEntered() override;

    TallyoVuManager *m_manager;
    Controller *m_controller;
    TallyoVuPage *m_page;
};
