#pragma once

// The instructor registration as the main window sees it.
class IInstructorRegistration
{
public:
    virtual ~IInstructorRegistration() = default;

    // Whether the registration dialog is due.
    virtual bool isShowInstructorRegistration() = 0;
};
