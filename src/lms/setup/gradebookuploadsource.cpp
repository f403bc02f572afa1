/*
 * Gives the score upload table builder the gradebook window's course data by reading the window's
 * members afresh on each call. With a null window, every getter returns null or an empty value.
 */
#include "lms/setup/gradebookuploadsource.h"

#include "gradebook/window/gradebookwindow.h"

GradebookUploadSource::GradebookUploadSource(GradebookWindow *window)
    : m_window(window)
{
}

clsLectures *GradebookUploadSource::exportLectures() const
{
    return m_window ? m_window->lectures : nullptr;
}

RemoteIDFileHandler *GradebookUploadSource::exportRemoteIdRegistry() const
{
    return m_window ? m_window->remoteIDFileHandler : nullptr;
}

QList<LMSEntry> GradebookUploadSource::exportRosterRecords() const
{
    return m_window ? m_window->sortedRoster : QList<LMSEntry>();
}

QList<QString> GradebookUploadSource::exportUnregisteredIds() const
{
    if (!m_window)
        return {};
    // Remote IDs come first, then cloud IDs, with duplicates kept.
    return m_window->unregisteredRemoteIDList + m_window->unregisteredCloudIDList;
}

QMap<QString, QStringList> GradebookUploadSource::exportStudentClickerMap() const
{
    return m_window ? m_window->studentSessionClickerIDMap : QMap<QString, QStringList>();
}

QString GradebookUploadSource::pickOneClickerIDPerStudent(const QStringList &allIds, const QStringList &distinctIds,
                                                          const clsSession *session) const
{
    // Delegates to the window's static function, so this works even without a window.
    return GradebookWindow::pickOneClickerIDPerStudent(allIds, distinctIds, session);
}
