/*
 * Reads the session files of a load on helper threads while the loader takes them in file order.
 * Each file's slot has an atomic claimed flag whose exchange gives the file to exactly one reader,
 * a helper or take; helpers pick indexes from the shared m_next counter and publish each session
 * under m_mutex, waking take through m_ready. take clears each slot it collects, so the destructor
 * deletes only sessions never taken.
 */
#include "sessionfileprefetch.h"

#include "gradebook/model/clssession.h"

#include <QThread>

SessionFilePrefetch::SessionFilePrefetch(std::vector<File> files, QString classFolderPath, QThread *home)
    : m_files(std::move(files))
    , m_classFolderPath(std::move(classFolderPath))
    , m_home(home)
    , m_slots(new Slot[m_files.size()])
{
    // The loader reads too, so one thread fewer than the machine offers.
    const int helpers = qBound(0, QThread::idealThreadCount() - 1, int(m_files.size()) - 1);
    for (int i = 0; i < helpers; ++i)
        m_helpers.emplace_back([this] { help(); });
}

SessionFilePrefetch::~SessionFilePrefetch()
{
    m_stop = true;
    for (std::thread &helper : m_helpers)
        helper.join();
    for (size_t i = 0; i < m_files.size(); ++i)
        delete m_slots[i].session;
}

clsSession *SessionFilePrefetch::read(size_t i) const
{
    const File &file = m_files.at(i);
    auto *session = new clsSession(file.number, file.path, m_classFolderPath, file.name,
                                   clsSession::VoteTables::Dropped, nullptr);
    // A session built on a helper is moved to the home thread before it is published.
    if (session->thread() != m_home)
        session->moveToThread(m_home);
    return session;
}

void SessionFilePrefetch::help()
{
    for (size_t i = m_next++; i < m_files.size() && !m_stop; i = m_next++) {
        if (m_slots[i].claimed.exchange(true))
            continue;
        clsSession *session = read(i);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_slots[i].session = session;
            m_slots[i].ready = true;
        }
        m_ready.notify_all();
    }
}

clsSession *SessionFilePrefetch::take(size_t i)
{
    Slot &slot = m_slots[i];
    if (!slot.claimed.exchange(true))
        return read(i);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_ready.wait(lock, [&slot] { return slot.ready; });
    clsSession *session = slot.session;
    slot.session = nullptr;
    return session;
}
