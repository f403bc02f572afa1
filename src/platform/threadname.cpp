/*
 * Names the calling thread through pthread, cutting longer names down to fit.
 */
#include "platform/threadname.h"

#include <cstring>

#include <pthread.h>

void ThreadName::setCurrent(const char *name)
{
    if (!name)
        return;
    // A zeroed 16-byte buffer holds 15 characters plus the terminator, the system's limit.
    char cut[16] = {};
    std::strncpy(cut, name, sizeof cut - 1);
    pthread_setname_np(pthread_self(), cut);
}
