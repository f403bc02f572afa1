#pragma once

#include <QString>
#include <QStringList>

class IInstructorRegistration;
class QWidget;

// The window the instructor registration reports to: it shows the registered
// name and lists the courses the record describes.
class IRegistrationHost
{
public:
    virtual ~IRegistrationHost() = default;

    virtual QWidget *registrationDialogParent() = 0;
    virtual void setInstructorRegistration(IInstructorRegistration *registration) = 0;
    virtual void setInstructorRegistritionInfo(const QString &email, const QString &firstName,
                                               const QString &lastName, const QString &institutionName,
                                               const QString &institutionId) = 0;
    virtual bool getAllCourseInfo(QStringList &names, QStringList &lmsTypes, QStringList &instructorRemotes) = 0;
};
