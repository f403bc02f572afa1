/*
 * Session lookups go through whichever lectures list loadLectures last chose, so until it is
 * called the count is zero and every lookup returns null; a list loaded here is built at most once
 * and then reused.
 */
#include "reports/render/reportsessionlist.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/window/gradebookwindow.h"

ReportSessionList::ReportSessionList(GradebookWindow *window)
    : m_window(window)
{
}

ReportSessionList::~ReportSessionList() = default;

void ReportSessionList::loadLectures()
{
    if (m_window && m_window->lectures) {
        m_lectures = m_window->lectures;
        return;
    }
    if (!m_ownLectures) {
        // Without a window the list is built from an empty course path.
        m_ownLectures = std::make_unique<clsLectures>(m_window ? m_window->getCurrentCoursePath() : QString());
        m_ownLectures->loadSessions(nullptr);
    }
    m_lectures = m_ownLectures.get();
}

int ReportSessionList::getNumOfSessions()
{
    return m_lectures ? m_lectures->sessions.size() : 0;
}

clsSession *ReportSessionList::getSession(int index)
{
    // A negative or too-large index returns null instead of reaching at().
    if (!m_lectures || index < 0 || index >= m_lectures->sessions.size())
        return nullptr;
    return m_lectures->sessions.at(index);
}
