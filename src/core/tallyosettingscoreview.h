#pragma once

#include "core/icoresettings.h"

class TallyoSettings;

// The core's view of the settings store: the course, base and poll values
// the Controller and the frequency alert read.
class TallyoSettingsCoreView final : public ICoreSettings
{
public:
    explicit TallyoSettingsCoreView(TallyoSettings *settings);

    QString getCourseName() const override;
    QString getCourseId() const override;
    bool getToolBarSize() const override;
    QString getInstructorRemoteId() const override;
    QChar getFrequency(unsigned int n) const override;
    QString getWelcome() const override;
    unsigned int getScanFrequenciesTimeOut() const override;
    unsigned int getTimerTime() const override;
    void setTimerTime(unsigned int seconds) override;
    unsigned int getNumericPrecision() const override;
    unsigned int getAlphaPrecision() const override;
    bool isNimboEnabled() const override;
    QObject *settingsNotifier() override;

private:
    TallyoSettings *m_settings;
};
