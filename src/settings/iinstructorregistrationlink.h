#pragma once

#include <QString>

// The instructor registration as the settings store sees it: course changes
// that the registration record follows.
class IInstructorRegistrationLink
{
public:
    virtual ~IInstructorRegistrationLink() = default;

    virtual void changeInstructorRegistrationCourseInfo(bool saveAndSend) = 0;
    virtual void addCourseToInstructorRegistration(QString course) = 0;
    virtual void deleteCourseFromInstructorRegistration(QString course) = 0;
};
