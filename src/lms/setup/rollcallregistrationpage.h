#pragma once

#include <QWidget>

class QEvent;
class TallyoSettings;
class Ui_RollCallRegistrationPage;

// The "Roll Call" tab of the course settings: what roll call shows for each
// student, how many seconds each group of students stays on screen, and
// whether a student who registered stays on display.
class RollCallRegistrationPage final : public QWidget
{
    Q_OBJECT
public:
    explicit RollCallRegistrationPage(TallyoSettings *settings, QWidget *parent = nullptr);
    ~RollCallRegistrationPage() override;

    void retrieveSettings();
    // Writes the three settings in memory; always true.
    bool saveSettings();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui_RollCallRegistrationPage *ui;
    TallyoSettings *m_settings;
};
