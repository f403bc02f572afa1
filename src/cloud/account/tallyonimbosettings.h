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
class TallyoNimboSettings final : public VuRegistrationDialog
{
    Q_OBJECT
public:
    // The page is refreshed after a change and may be null; the Controller
    // may be null too (then the connection check always passes).
    TallyoNimboSettings(TallyoNimboManager *manager, TallyoSettings *settings, Controller *controller, IVuPage *page,
                        QWidget *parent = nullptr);
    ~TallyoNimboSettings() override;

    void loadData();
    bool checkNetworkConnectionWithNimboServer(bool pureCheck);

public slots:
    void manageClicked() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void refreshPage();
    bool checkConnection(bool pureCheck) override;
    QStringList schoolsFor(const QString &zip) override;
    bool registerEntered() override;

    TallyoNimboManager *m_manager;
    Controller *m_controller;
    IVuPage *m_page;
};
