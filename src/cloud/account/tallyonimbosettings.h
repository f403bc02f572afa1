#pragma once

#include "webvoting/tallyovusettings.h"

#include <QDialog>
#include <QString>

class Controller;
class IVuPage;
class QPushButton;
class QShowEvent;
class TallyoNimboManager;
class TallyoSettings;

// The older cloud registration dialog has the web-voting registration's
// form, texts included.
using Ui_TallyoNimboSettings = Ui_TallyoVuSettings;

// The older course registration: the instructor's account and school, and
// whether students' devices may take part in the current course. Submit
// stores the account, registers the course and, when participation is
// refused, deletes the course from the service again.
class TallyoNimboSettings final : public QDialog
{
    Q_OBJECT
public:
    // The page is refreshed after a change and may be null; the Controller
    // may be null too (then the connection check always passes).
    TallyoNimboSettings(TallyoNimboManager *manager, TallyoSettings *settings, Controller *controller, IVuPage *page,
                        QWidget *parent = nullptr);
    ~TallyoNimboSettings() override;

    void loadData();
    bool checkInput();
    bool checkNetworkConnectionWithNimboServer(bool pureCheck);

    Ui_TallyoNimboSettings *form() const { return m_ui; }
    QPushButton *submitButton() const { return m_submit; }
    QPushButton *cancelButton() const { return m_cancel; }

public slots:
    void lookUpSlot();
    void submitClicked();
    void manageClicked();
    void allowedToggled(bool checked);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void warn(const QString &text, const QString &informative);
    void refreshPage();

    Ui_TallyoNimboSettings *m_ui;
    TallyoNimboManager *m_manager;
    TallyoSettings *m_settings;
    Controller *m_controller;
    IVuPage *m_page;
    QString m_lastLookedUpZip;
    QPushButton *m_submit = nullptr;
    QPushButton *m_cancel = nullptr;
};
