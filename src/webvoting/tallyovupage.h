#pragma once

#include <QCoreApplication>

#include <QWidget>

class QGridLayout;
class QGroupBox;
class QLabel;
class QToolButton;
class QVBoxLayout;
class TallyoSettings;
class TallyoVuManager;

// The form of the web-voting settings page.
class Ui_TallyoVuPage
{
    // The form's texts belong to the window's own translation context.
    Q_DECLARE_TR_FUNCTIONS(TallyoVuPage)

public:
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *infoLabel = nullptr;
    QLabel *warningLabel = nullptr;
    QGroupBox *groupBox = nullptr;
    QLabel *LabelInfoRegistration = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *enabledLabel = nullptr;
    QLabel *tallyoVuEnabled = nullptr;
    QLabel *LabelInstrName = nullptr;
    QLabel *InstrName = nullptr;
    QLabel *LabelZIP = nullptr;
    QLabel *ZIP = nullptr;
    QLabel *LabelSchoolName = nullptr;
    QLabel *SchoolName = nullptr;
    QToolButton *Edit = nullptr;
    QLabel *editInfoLabel = nullptr;

    void setupUi(QWidget *page);
    void retranslateUi(QWidget *page);
};

// The "Vu" page of the settings dialog: whether web voting is allowed for the
// current course and under which instructor and school it is registered.
// Edit opens the registration dialog, or, while a class session is open, a
// notice. The page stores nothing itself.
class TallyoVuPage final : public QWidget
{
    Q_OBJECT
public:
    TallyoVuPage(TallyoSettings *settings, TallyoVuManager *manager, QWidget *parent);
    ~TallyoVuPage() override;

    void updateValues();
    // true: Edit opens the registration dialog; false: the close-session notice.
    void enableModificationToServer(const bool &allowed);
    void showServerAlert(const bool &show);

    Ui_TallyoVuPage *form() const { return m_ui; }

public slots:
    void showTallyoVuSettings();
    void showAlert();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui_TallyoVuPage *m_ui;
    TallyoSettings *m_settings;
    TallyoVuManager *m_manager;
    QString m_serverAlert;
};
