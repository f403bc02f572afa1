#pragma once

#include "export/igradebookexportsource.h"

class GradebookWindow;

// The gradebook window's course data as the score upload table builder reads
// it: sessions, registry, roster and unregistered IDs of the last table load.
class GradebookUploadSource final : public IGradebookExportSource
{
public:
    explicit GradebookUploadSource(GradebookWindow *window);

    clsLectures *exportLectures() const override;
    RemoteIDFileHandler *exportRemoteIdRegistry() const override;
    QList<LMSEntry> exportRosterRecords() const override;
    QList<QString> exportUnregisteredIds() const override;
    QMap<QString, QStringList> exportStudentClickerMap() const override;
    QString pickOneClickerIDPerStudent(const QStringList &allIds, const QStringList &distinctIds,
                                       const clsSession *session) const override;

private:
    GradebookWindow *m_window;
};
