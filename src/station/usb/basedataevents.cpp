#include "basedataevents.h"

void BaseDataEvents::inputReportReceived()
{
    boost::lock_guard<boost::mutex> lock(mutex);
    condition.notify_one();
}
