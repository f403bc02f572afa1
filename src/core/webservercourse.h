/*
 * Holds one course as plain public fields, and records are copied by value and kept in a
 * CourseList. A record whose m_name is empty counts as no course, whatever its other fields hold.
 * The ten-argument constructor sets only the base-facing fields, and every other field starts at
 * its declared default.
 */
#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>

// A course as the web-voting and cloud services see it.
class WebServerCourse
{
public:
    WebServerCourse() = default;
    // The form the web-voting base reads its courses into.
    WebServerCourse(QString name, QString startTime, QString endTime, QString univName, QString zip,
                    bool doScreenCapture, bool sendScreenCapture, int baseDisplayMode,
                    QString baseFrequencyCode1, QString baseFrequencyCode2);
    WebServerCourse(const WebServerCourse &other) = default;
    WebServerCourse &operator=(const WebServerCourse &other) = default;
    virtual ~WebServerCourse() = default;

    // A record without a name stands for "no course".
    bool isEmpty() const { return m_name.isEmpty(); }

    // Length of m_meetingTimes, so changing it resizes the array in every record.
    static constexpr int MeetingTimeSlots = 7;

    QString m_name;
    QString m_startTime;
    QString m_endTime;
    QString m_univName;
    QString m_zip;
    QUuid m_id;
    QUuid m_institutionId;
    QString m_institutionName;
    QString m_courseName;
    QString m_term;
    QString m_discipline;
    QString m_idText;
    QString m_courseId;
    // Both dates start at 0, and the braces value-initialise all seven meeting-time slots to 0, so
    // a new record has no dates or times until they are assigned.
    std::int64_t m_endDate = 0;
    std::int64_t m_startDate = 0;
    std::array<std::int64_t, MeetingTimeSlots> m_meetingTimes{};
    // These defaults are what a default-constructed record holds: both capture flags on, display
    // mode 1 and both frequency codes "A".
    bool m_doScreenCapture = true;
    bool m_sendScreenCapture = true;
    QString m_screenshotVisibility;
    int m_baseDisplayMode = 1;
    QString m_baseFrequencyCode1 = QStringLiteral("A");
    QString m_baseFrequencyCode2 = QStringLiteral("A");
};

using CourseList = QList<WebServerCourse>;
