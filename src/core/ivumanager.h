#pragma once

#include <QString>

// The web-voting account and course state the main window asks about.
class Controller;

class IVuManager
{
public:
    virtual ~IVuManager() = default;

    // The hub hands itself over once it exists; the manager reaches the
    // course and account operations through it.
    virtual void injectController(Controller *) {}

    // Asks the service for the instructor's whole course list.
    virtual void loadData() = 0;
    // Asks the service about the current course only.
    virtual void loadDataForOneCourse() = 0;
    // Whether the current course was last found among the web-voting courses.
    virtual bool getClickerVuEnabled() const = 0;
    // Disables the course on the service; true on success.
    virtual bool deleteCourse(const QString &courseName) = 0;
};
