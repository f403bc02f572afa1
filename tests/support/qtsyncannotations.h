#pragma once

// Qt is not built for ThreadSanitizer, so the synchronisation that happens
// inside it is invisible to the sanitizer: the lock under which one thread
// posts an event (a queued call or signal, deleteLater) and the receiving
// thread takes it, a QMutex, a blocking queued call's semaphore, a
// QThread::wait that finds its thread finished. Everything ordered only by
// those would look like a race. Under ThreadSanitizer this tells the
// sanitizer of each of them, as Qt orders them; in other builds it does
// nothing.
class QtSyncAnnotations final
{
public:
    // Call once, with the application object made, before other threads start.
    static void install();
};
