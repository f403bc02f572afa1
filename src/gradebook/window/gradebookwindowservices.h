#pragma once

#include "gradebook/sessionview/igradebooksessionview.h"

#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;
class RemoteIDFileHandler;
class StudentDetails;
class clsLectures;

// What the assignment dialog of an unregistered voter ID reports after exec().
struct UnregisteredClickerResult
{
    bool accepted = false;
    bool assignmentSaved = false;
    bool idRemoved = false;
};

// Runs the modal dialog in which an unregistered voter ID is given to a
// roster student or removed from the session data. The four lists are
// parallel, one entry per roster student in roster order.
class IUnregisteredClickerDialogs
{
public:
    virtual ~IUnregisteredClickerDialogs() = default;
    virtual UnregisteredClickerResult runUnregisteredClicker(const QString &id, const QStringList &displayNames,
                                                             const QStringList &lastNames,
                                                             const QStringList &firstNames,
                                                             const QStringList &studentIDs, clsLectures *lectures,
                                                             RemoteIDFileHandler *registry, QWidget *parent) = 0;
};

// Runs the modal "Add Clicker ID" dialog over the student details; it calls
// back ifClickerIDAssingedToStudent and addClickerIdToListWidget.
class IAddClickerIDDialogs
{
public:
    virtual ~IAddClickerIDDialogs() = default;
    virtual void runAddClickerID(StudentDetails *parent) = 0;
};

// The course's removed remote IDs ("GradebookRemovedID.csv"): "#ID" to "#ID".
class IRemovedClickerIDSource
{
public:
    virtual ~IRemovedClickerIDSource() = default;
    virtual QMap<QString, QString> loadRemovedClickerID(const QString &coursePath) = 0;
};

// The gradebook window's optional collaborators from later subsystems. Each
// may be null: then the View click and the unregistered name click open
// nothing, Add is disabled and no voter ID counts as removed.
struct GradebookWindowServices
{
    IGradebookSessionView *sessionView = nullptr;
    IUnregisteredClickerDialogs *unregisteredClicker = nullptr;
    IAddClickerIDDialogs *addClickerID = nullptr;
    IRemovedClickerIDSource *removedClickerIDs = nullptr;
};
