#pragma once

#include <QState>
#include <QString>

class Controller;
class LoanClicker;
class MainWindow;
class SettingsWidget;
class TallyoLite;
class TallyoSettings;

// Entered each time the instructor starts a class session: checks the base
// firmware and whether the course's web-voting session or cloud course can be
// used, lets the instructor go on without the failing service or cancel, and
// reports the outcome to the Controller, whose signal picks the next state.
class StateCheckingBase final : public QState
{
    Q_OBJECT
public:
    enum class FirmwareVerdict { Supported, Unknown, TooOld };

    static constexpr unsigned int LowestSupportedFirmware = 1284;
    // The maker's site named in the firmware boxes when there is no main
    // window to ask for it.
    static const QString FirmwareUpdaterAddress;

    StateCheckingBase(Controller *controller, TallyoLite *toolbar, SettingsWidget *settingsWidget,
                      TallyoSettings *settings, LoanClicker *loanClicker, MainWindow *mainWindow,
                      QState *parent = nullptr);

    // Results of the last entry's checks.
    FirmwareVerdict firmwareVerdict() const { return m_firmwareVerdict; }
    bool isVuReachable() const { return m_vuReachable; }
    bool isVuSessionUsable() const { return m_vuSessionUsable; }
    bool isNimboCourseUsable() const { return m_nimboCourseUsable; }

    static FirmwareVerdict verdictFor(unsigned int storedVersion);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    QString firmwareAddress() const;
    void checkFirmware();
    void checkNimboCourse();
    void checkVuSession();
    void decide();
    void showFirmwareBox(const QString &title, const QString &text);
    void showVuNetworkBox();
    void showVuSessionBox();
    void showNimboNetworkBox();

    Controller *m_controller;
    TallyoLite *m_toolbar;
    SettingsWidget *m_settingsWidget;
    TallyoSettings *m_settings;
    LoanClicker *m_loanClicker;
    MainWindow *m_mainWindow;
    FirmwareVerdict m_firmwareVerdict = FirmwareVerdict::Supported;
    bool m_vuReachable = true;
    bool m_vuSessionUsable = true;
    bool m_nimboCourseUsable = true;
};
