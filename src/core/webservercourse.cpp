/*
 * Builds a course record from the ten values the web-voting base reads, moving each string
 * argument into its field; the IDs, dates, meeting times and other fields keep their declared
 * defaults.
 */
#include "core/webservercourse.h"

#include <utility>

WebServerCourse::WebServerCourse(QString name, QString startTime, QString endTime, QString univName,
                                 QString zip, bool doScreenCapture, bool sendScreenCapture,
                                 int baseDisplayMode, QString baseFrequencyCode1,
                                 QString baseFrequencyCode2)
    : m_name(std::move(name))
    , m_startTime(std::move(startTime))
    , m_endTime(std::move(endTime))
    , m_univName(std::move(univName))
    , m_zip(std::move(zip))
    , m_doScreenCapture(doScreenCapture)
    , m_sendScreenCapture(sendScreenCapture)
    , m_baseDisplayMode(baseDisplayMode)
    , m_baseFrequencyCode1(std::move(baseFrequencyCode1))
    , m_baseFrequencyCode2(std::move(baseFrequencyCode2))
{
}
