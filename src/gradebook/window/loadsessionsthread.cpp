/*
 * Runs clsLectures::loadSessions for the window on a worker thread and raises an atomic flag when
 * it returns.
 */
#include "gradebook/window/loadsessionsthread.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/window/gradebookwindow.h"

LoadSessionsThread::LoadSessionsThread(GradebookWindow *window, clsLectures *lectures, QObject *parent)
    : QThread(parent)
    , m_window(window)
    , m_lectures(lectures)
{
}

LoadSessionsThread::~LoadSessionsThread()
{
    // Blocks until run() ends, so members stay valid while it uses them.
    wait();
}

void LoadSessionsThread::run()
{
    m_lectures->loadSessions(m_window);
    m_returned.store(true, std::memory_order_release);
}
