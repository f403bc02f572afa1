#pragma once

#include <QObject>
#include <QString>

// The local offset from UTC as text.
class OffsetFromUtc : public QObject
{
    Q_OBJECT
public:
    explicit OffsetFromUtc(QObject *parent = nullptr);
    // Now, as sign, two hour digits, ":" and two minute digits ("+05:30").
    static QString getHourMinuteStringOfOffsetFromUtc();
    // The same form for a given offset in seconds.
    static QString formatOffset(int offsetSeconds);
};
