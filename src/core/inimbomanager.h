#pragma once

#include <string>

// The cloud account and course state the main window, the cloud vote base
// and the cloud API facade ask about. The account calls answer "no account"
// unless an implementation stores one.
class Controller;

class INimboManager
{
public:
    virtual ~INimboManager() = default;

    // The hub hands itself over once it exists; the manager reaches the
    // course and account operations through it.
    virtual void injectController(Controller *) {}

    // Signs in and asks the cloud service whether the current course is
    // enabled; false on any failure.
    virtual bool isNimboCourseEnabled() = 0;
    // The last recorded answer, without asking the service.
    virtual bool getClickerNimboEnabled() const = 0;
    // The stored account's encoded e-mail and password; may be called from
    // any thread.
    virtual void getEncodedUserInfo(std::string &email, std::string &password)
    {
        email.clear();
        password.clear();
    }
    // The instructor's names and school as the legacy registration last gave them.
    virtual void getClickerNimboInfoInstr(std::string &firstName, std::string &middleName, std::string &lastName)
    {
        firstName.clear();
        middleName.clear();
        lastName.clear();
    }
    virtual void getClickerNimboInfoSchool(std::string &zip, std::string &institutionName)
    {
        zip.clear();
        institutionName.clear();
    }
};
