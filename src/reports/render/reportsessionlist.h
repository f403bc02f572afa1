#pragma once

#include "gradebook/window/exportsessionservices.h"

#include <memory>

class GradebookWindow;
class clsLectures;

// The course's sessions as the report run's session picker lists them: the
// gradebook window's loaded list, or one loaded from the course folder when
// the window has none, so the picked indices are the data builders' indices.
class ReportSessionList final : public IExportTableBuilder
{
public:
    explicit ReportSessionList(GradebookWindow *window);
    ~ReportSessionList() override;

    void loadLectures() override;
    int getNumOfSessions() override;
    clsSession *getSession(int index) override;

private:
    GradebookWindow *m_window;
    clsLectures *m_lectures = nullptr;
    std::unique_ptr<clsLectures> m_ownLectures;
};
