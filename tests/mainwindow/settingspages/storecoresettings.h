/*
 * Adapts a TallyoSettings store to the ICoreSettings interface. Each getter, and the one setter,
 * forwards straight to the referenced store, with one exception: isNimboEnabled answers a fixed
 * value. Nothing is cached here, so every call reads the store's current value.
 */
#pragma once

#include "core/icoresettings.h"
#include "settings/tallyosettings.h"

// The core's view of the real settings store, as start-up hands it to the
// Controller.
class StoreCoreSettings final : public ICoreSettings
{
public:
    // Only a reference is kept, so the TallyoSettings object must outlive this adapter.
    explicit StoreCoreSettings(TallyoSettings &settings) : m_settings(settings) {}

    QString getCourseName() const override { return m_settings.getCourseName(); }
    QString getCourseId() const override { return m_settings.getCourseId(); }
    bool getToolBarSize() const override { return m_settings.getToolBarSize(); }
    QString getInstructorRemoteId() const override { return m_settings.getInstructorRemoteId(); }
    QChar getFrequency(unsigned int n) const override { return m_settings.getFrequency(n); }
    QString getWelcome() const override { return m_settings.getWelcome(); }
    unsigned int getScanFrequenciesTimeOut() const override { return m_settings.getScanFrequenciesTimeOut(); }
    unsigned int getTimerTime() const override { return m_settings.getTimerTime(); }
    void setTimerTime(unsigned int seconds) override { m_settings.setTimerTime(seconds); }
    unsigned int getNumericPrecision() const override { return m_settings.getNumericPrecision(); }
    unsigned int getAlphaPrecision() const override { return m_settings.getAlphaPrecision(); }
    // Always true, whatever the store holds; the store is not consulted.
    bool isNimboEnabled() const override { return true; }
    // The store object itself is handed out as the notifier, so no separate QObject is created.
    QObject *settingsNotifier() override { return &m_settings; }

private:
    TallyoSettings &m_settings;
};
