/*
 * Wakes one thread waiting on the shared condition whenever a report was queued.
 */
#include "basedataevents.h"

void BaseDataEvents::inputReportReceived()
{
    boost::lock_guard<boost::mutex> lock(m_mutex);
    m_condition.notify_one();
}
