#pragma once

#include "roster/lmsentry.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class clsLectures;
class clsSession;
class RemoteIDFileHandler;

// What the score exports take from the gradebook window: its course data as of
// its last table load and its rule for the one remote of a student that counts.
// The gradebook window implements it; the export builders only read.
class IGradebookExportSource
{
public:
    virtual ~IGradebookExportSource() = default;

    // The session collection of the last table load (newest first); null when
    // the window has none yet.
    virtual clsLectures *exportLectures() const = 0;
    virtual RemoteIDFileHandler *exportRemoteIdRegistry() const = 0;
    // The course roster, sorted by last name.
    virtual QList<LMSEntry> exportRosterRecords() const = 0;
    // Remote IDs that voted and belong to no roster student, with their "#":
    // the window's list of shorter IDs followed by its list of 36 characters or more.
    virtual QList<QString> exportUnregisteredIds() const = 0;
    // Handed on to the points calculator unread.
    virtual QMap<QString, QStringList> exportStudentClickerMap() const = 0;
    // Among the student's IDs, the one that counts in the session when there are several.
    virtual QString pickOneClickerIDPerStudent(const QStringList &allIds, const QStringList &distinctIds,
                                               const clsSession *session) const = 0;
};
