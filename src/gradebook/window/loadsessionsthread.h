#pragma once

#include <QThread>

class GradebookWindow;
class clsLectures;

// Loads one collection's sessions for the gradebook window, stopping when
// the window's keep-loading flag goes down.
class LoadSessionsThread final : public QThread
{
    Q_OBJECT
public:
    LoadSessionsThread(GradebookWindow *window, clsLectures *lectures, QObject *parent = nullptr);
    ~LoadSessionsThread() override;

protected:
    void run() override;

private:
    GradebookWindow *m_window;
    clsLectures *m_lectures;
};
