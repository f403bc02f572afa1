#pragma once

#include <QString>

// The instructor and course of a web-voting registration; the caller owns it.
class RegisterInstrParameters
{
public:
    QString m_firstName;
    QString m_middleName;
    QString m_lastName;
    QString m_courseName;
    QString m_startTime;
    QString m_endTime;
    QString m_univName;
    QString m_zip;
    QString m_enabled;
    QString m_remote;
};
