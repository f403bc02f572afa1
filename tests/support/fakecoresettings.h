/*
 * Implements the core settings interface with public fields that tests set directly; each getter
 * returns its field, and setTimerTime writes one back. The object is its own settings notifier,
 * and announce emits the update signal with both flags false, so a test can trigger a settings
 * change by hand.
 */
#pragma once

#include "core/icoresettings.h"

#include <QObject>

// Settings for core tests: plain fields behind the ICoreSettings getters.
class FakeCoreSettings final : public QObject, public ICoreSettings
{
    Q_OBJECT
public:
    using QObject::QObject;

    QString getCourseName() const override { return courseName; }
    QString getCourseId() const override { return courseId; }
    bool getToolBarSize() const override { return normalToolbar; }
    QString getInstructorRemoteId() const override { return instructorRemoteId; }
    // Only 1 and 2 are answered; any other index, including 0, yields a null QChar.
    QChar getFrequency(unsigned int n) const override
    {
        return n == 1 ? first : (n == 2 ? second : QChar());
    }
    QString getWelcome() const override { return welcome; }
    unsigned int getScanFrequenciesTimeOut() const override { return scanTimeOut; }
    unsigned int getTimerTime() const override { return timerTime; }
    void setTimerTime(unsigned int seconds) override { timerTime = seconds; }
    unsigned int getNumericPrecision() const override { return numericPrecision; }
    unsigned int getAlphaPrecision() const override { return alphaPrecision; }
    bool isNimboEnabled() const override { return nimboEnabled; }
    QObject *settingsNotifier() override { return this; }

    // Listeners connected through settingsNotifier receive this signal, because that getter
    // returns this object.
    void announce() { emit settingsUpdatedSignal(false, false); }

    QString courseName = QStringLiteral("Physics 101");
    QString courseId = QStringLiteral("PHY101");
    bool normalToolbar = true;
    QString instructorRemoteId = QStringLiteral("1A2B3C0D");
    QChar first = QLatin1Char('A');
    QChar second = QLatin1Char('B');
    QString welcome = QStringLiteral("Welcome");
    unsigned int scanTimeOut = 3;
    // Stays zero until setTimerTime is called.
    unsigned int timerTime = 0;
    unsigned int numericPrecision = 2;
    unsigned int alphaPrecision = 5;
    bool nimboEnabled = true;

signals:
    void settingsUpdatedSignal(bool bUpdateWebEnabled, bool bSaveButtonClicked);
};
