#pragma once

#include <QString>

#include <string>

// The cloud account and course state the main window and the cloud vote
// base ask about.
class INimboManager
{
public:
    virtual ~INimboManager() = default;

    // Signs in and asks the cloud service whether the current course is
    // enabled; false on any failure.
    virtual bool isNimboCourseEnabled() = 0;
    // The last recorded answer, without asking the service.
    virtual bool getClickerNimboEnabled() const = 0;
    // The stored account's encoded e-mail and password; safe from worker threads.
    virtual void getEncodedUserInfo(std::string &email, std::string &password) = 0;
    virtual void getClickerNimboInfoInstr(QString &first, QString &middle, QString &last) = 0;
    virtual void getClickerNimboInfoSchool(QString &postalCode, QString &institution) = 0;
};
