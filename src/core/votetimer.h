#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class TallyoSettings;

// The poll timer: counts down from a duration and stops by itself, or
// counts up without limit. It has no tick; the time is computed on demand.
class VoteTimer : public QObject
{
    Q_OBJECT
public:
    enum Status { Inactive = 0, Started = 1, Stopped = 2 };
    enum Mode { CountUp = 0, CountDown = 1 };

    VoteTimer(unsigned int duration, unsigned int crement);
    ~VoteTimer() override;

    void setSettings(TallyoSettings *settings);
    void setDuration(unsigned int seconds);
    void setInitialDuration(unsigned int seconds);
    void setDefaultCrement(unsigned int seconds);
    // Length of one timer second in milliseconds (1000); tests shorten it.
    void setSecondLength(int milliseconds);
    // Monotonic milliseconds the elapsed time is measured with; tests replace it.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);

    int getTime() const;
    // "mm:ss", minutes widening past 99.
    QString getTimeString() const;
    bool isTimerAutoStopped() const;
    int getTimerMode() const;
    int getStatus() const { return m_status; }
    unsigned int getWishedDuration() const { return m_wishedDuration; }
    unsigned int getInitialDuration() const { return m_initialDuration; }

public slots:
    void start();
    void stop();
    void add(uint _crement = 0);
    void sub(uint _crement = 0);
    void inspect(QString _str);
    void retrieveSettings();
    void retrieveSppDuration(int seconds);
    void retrieveSppNoTimeLimit();

signals:
    void started();
    // Only when a count-down runs out, never from stop().
    void stopped();

private slots:
    void internalStop();

private:
    void rescheduleTimer(int delta);
    void setDurations(unsigned int seconds);
    void loadFromSettings();
    qint64 elapsedMilliseconds() const;
    double elapsedSeconds() const;

    unsigned int m_initialDuration;
    unsigned int m_wishedDuration;
    unsigned int m_defaultCrement;
    int m_status = Inactive;
    int m_mode;
    QTimer *m_countDown = nullptr;
    Clock m_clock;
    qint64 m_startMark = 0;
    bool m_everStarted = false;
    QDateTime m_startedOn;
    QDateTime m_stoppedOn;
    unsigned int m_actualDuration = 0;
    bool m_sppOverride = false;
    TallyoSettings *m_settings = nullptr;
    int m_secondLength = 1000;
};
