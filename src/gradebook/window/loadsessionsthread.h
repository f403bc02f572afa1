#pragma once

#include <QThread>

#include <atomic>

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

    // True once run() has returned; everything the loader did happened
    // before a true read (an acquire), whatever the thread library shows.
    bool hasReturned() const { return m_returned.load(std::memory_order_acquire); }

protected:
    void run() override;

private:
    GradebookWindow *m_window;
    clsLectures *m_lectures;
    std::atomic<bool> m_returned{false};
};
