#pragma once

#include <QChar>
#include <QString>

class QObject;

// What the core reads of the settings store: the current course, the base
// configuration and the poll options. The store itself implements it (or an
// adapter over it does); tests give their own.
class ICoreSettings
{
public:
    virtual ~ICoreSettings() = default;

    virtual QString getCourseName() const = 0;
    virtual QString getCourseId() const = 0;
    // True for the normal toolbar size, false for the small one.
    virtual bool getToolBarSize() const = 0;
    virtual QString getInstructorRemoteId() const = 0;
    // Base frequency letter n (1 or 2), upper case.
    virtual QChar getFrequency(unsigned int n) const = 0;
    virtual QString getWelcome() const = 0;
    virtual unsigned int getScanFrequenciesTimeOut() const = 0;
    virtual unsigned int getTimerTime() const = 0;
    virtual void setTimerTime(unsigned int seconds) = 0;
    virtual unsigned int getNumericPrecision() const = 0;
    virtual unsigned int getAlphaPrecision() const = 0;
    // Whether the installation polls through the cloud service instead of web voting.
    virtual bool isNimboEnabled() const = 0;
    // The object that emits settingsUpdatedSignal(bool, bool).
    virtual QObject *settingsNotifier() = 0;
};
