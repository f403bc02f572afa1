/*
 * Flushes every C output stream, then ends the process at once without atexit handlers or static
 * destructors.
 */
#include "platform/deliberateexit.h"

#include <cstdio>
#include <cstdlib>

void DeliberateExit::now(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}
