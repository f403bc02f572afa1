#include "qtsyncannotations.h"

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TALLYO_UNDER_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define TALLYO_UNDER_TSAN 1
#endif

#ifdef TALLYO_UNDER_TSAN

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QThread>

#include <atomic>
#include <cstddef>
#include <cstring>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

// Qt's hook for watching signals as they are emitted (QTest's signal dumper
// uses it); the emitting thread calls it before it posts any queued call.
struct QSignalSpyCallbackSet
{
    using BeginCallback = void (*)(QObject *caller, int signalOrMethodIndex, void **argv);
    using EndCallback = void (*)(QObject *caller, int signalOrMethodIndex);
    BeginCallback signal_begin_callback;
    BeginCallback slot_begin_callback;
    EndCallback signal_end_callback;
    EndCallback slot_end_callback;
};
void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet *callbackSet);

namespace {

using ContextFunction = void *(*)();
using ContextCall = void (*)(void *);

// Where a queued call event keeps its sender: after QEvent's members and
// the signal index, which takes QEvent's tail padding. Checked at
// installation against a real queued signal; when it does not hold, every
// emission counts as ordered before every later queued call instead of only
// those of the same sender.
constexpr std::size_t kSenderOffset = sizeof(QEvent);
// Relaxed: these flags must not order anything themselves.
std::atomic<bool> g_senderKnown{false};
char g_anySender;
// The check's own sender, while the check runs.
std::atomic<const QObject *> g_probeSender{nullptr};

bool senderKnown()
{
    return g_senderKnown.load(std::memory_order_relaxed);
}

template<typename Function>
Function glibFunction(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The glib main context of the calling thread's event loop: Qt makes each
// thread's its thread default (the main thread's is the global default).
void *currentContext()
{
    static const auto threadDefault = glibFunction<ContextFunction>("g_main_context_get_thread_default");
    static const auto globalDefault = glibFunction<ContextFunction>("g_main_context_default");
    void *context = threadDefault ? threadDefault() : nullptr;
    return context || !globalDefault ? context : globalDefault();
}

const QObject *queuedSender(const QEvent *event)
{
    const QObject *sender = nullptr;
    std::memcpy(&sender, reinterpret_cast<const char *>(event) + kSenderOffset, sizeof sender);
    return sender;
}

// Only events that another thread may have posted; a timer or socket event
// is the receiving thread's own and is ordered by nothing the poster did.
bool mayBePosted(const QEvent *event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::MetaCall || type == QEvent::DeferredDelete
        || (type >= QEvent::User && type <= QEvent::MaxUser);
}

bool acquireBeforeDelivery(void **data)
{
    const auto *event = static_cast<const QEvent *>(data[1]);
    if (!event || !mayBePosted(event))
        return false;
    if (event->type() == QEvent::MetaCall) {
        const QObject *probe = g_probeSender.load(std::memory_order_relaxed);
        if (probe && queuedSender(event) == probe)
            g_senderKnown.store(true, std::memory_order_relaxed);
        if (!senderKnown())
            __tsan_acquire(&g_anySender);
        else if (const QObject *sender = queuedSender(event))
            __tsan_acquire(const_cast<QObject *>(sender));
        // A queued call made with QMetaObject::invokeMethod has no sender;
        // its caller released on the receiver.
        __tsan_acquire(data[0]);
    }
    if (void *context = currentContext())
        __tsan_acquire(context);
    return false;
}

void releaseOnEmission(QObject *sender, int, void **)
{
    __tsan_release(senderKnown() ? static_cast<void *>(sender) : &g_anySender);
}

QSignalSpyCallbackSet g_emissions{releaseOnEmission, nullptr, nullptr, nullptr};

// Emits one queued signal and sees whether its event names the sender where
// the acquisition looks for it.
void checkSenderOffset()
{
    QObject sender;
    QObject receiver;
    bool delivered = false;
    QObject::connect(&sender, &QObject::objectNameChanged, &receiver, [&delivered] { delivered = true; },
                     Qt::QueuedConnection);
    g_probeSender.store(&sender, std::memory_order_relaxed);
    sender.setObjectName(QStringLiteral("probe"));
    while (!delivered)
        QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
    g_probeSender.store(nullptr, std::memory_order_relaxed);
}

// Wraps a call handed to another thread. Its caller may drop its last
// reference to the call (and free it) after the other thread ran it, and a
// blocking queued call's caller waits on a semaphore inside Qt: both are
// ordered after the call here.
class HandedOverSlotObject final : public QtPrivate::QSlotObjectBase
{
public:
    HandedOverSlotObject(QtPrivate::QSlotObjectBase *inner, void *returnMarker)
        : QSlotObjectBase(&impl)
        , m_inner(inner)
        , m_returnMarker(returnMarker)
    {
    }

private:
    static void impl(int which, QSlotObjectBase *base, QObject *receiver, void **args, bool *ret)
    {
        auto *self = static_cast<HandedOverSlotObject *>(base);
        switch (which) {
        case Destroy:
            __tsan_acquire(self);
            self->m_inner->destroyIfLastRef();
            delete self;
            break;
        case Call: {
            void *returnMarker = self->m_returnMarker;
            self->m_inner->call(receiver, args);
            if (returnMarker)
                __tsan_release(returnMarker);
            __tsan_release(self);
            break;
        }
        default:
            if (ret)
                *ret = false;
            break;
        }
    }

    QtPrivate::QSlotObjectBase *m_inner;
    void *m_returnMarker;
};

template<typename Function>
Function qtFunction(const char *mangledName)
{
    const auto function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, mangledName));
    if (!function)
        qFatal("ThreadSanitizer hand-over: Qt has no %s", mangledName);
    return function;
}

void *threadKey(QThread *thread)
{
    return senderKnown() ? static_cast<void *>(thread) : &g_anySender;
}

// What the finishing thread did is ordered before a wait that saw it
// finish: it emitted finished() (released above, as its sender) and took
// down its event dispatcher (released below) on the way.
void acquireFinishedThread(QThread *thread, bool finished)
{
    if (finished)
        __tsan_acquire(threadKey(thread));
}

} // namespace

// The definitions below come before Qt's own for every call from outside
// Qt (ours, the tests'); each passes the call on to Qt's.

bool QMetaObject::invokeMethodImpl(QObject *object, QtPrivate::QSlotObjectBase *slot, Qt::ConnectionType type,
                                   void *ret)
{
    using Real = bool (*)(QObject *, QtPrivate::QSlotObjectBase *, Qt::ConnectionType, void *);
    static const auto real = qtFunction<Real>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    int returnMarker = 0;
    const bool blocking = type == Qt::BlockingQueuedConnection;
    auto *handedOver = new HandedOverSlotObject(slot, blocking ? &returnMarker : nullptr);
    __tsan_release(object);
    const bool invoked = real(object, handedOver, type, ret);
    if (blocking)
        __tsan_acquire(&returnMarker);
    return invoked;
}

bool QThread::wait(QDeadlineTimer deadline)
{
    using Real = bool (*)(QThread *, QDeadlineTimer);
    static const auto real = qtFunction<Real>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool finished = real(this, deadline);
    acquireFinishedThread(this, finished);
    return finished;
}

bool QThread::wait(unsigned long time)
{
    using Real = bool (*)(QThread *, unsigned long);
    static const auto real = qtFunction<Real>("_ZN7QThread4waitEm");
    const bool finished = real(this, time);
    acquireFinishedThread(this, finished);
    return finished;
}

// A QMutex locks and unlocks inside Qt; from outside Qt, every lock and
// unlock passes here.
void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto real = qtFunction<void (*)(QMutex *)>("_ZN6QMutex4lockEv");
    real(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto real = qtFunction<bool (*)(QMutex *, int)>("_ZN6QMutex7tryLockEi");
    const bool locked = real(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    static const auto real = qtFunction<void (*)(QMutex *)>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    real(this);
}

// Every post wakes the receiving thread's event loop through this call, from
// inside Qt; the executable's definition comes first, so it sees them all.
// It comes after the event is queued, so a receiver that is already busy
// with its queue may take the event first: the emission's release above
// covers that for queued signals.
extern "C" void g_main_context_wakeup(void *context)
{
    static const auto wakeup = glibFunction<ContextCall>("g_main_context_wakeup");
    static const auto globalDefault = glibFunction<ContextFunction>("g_main_context_default");
    void *target = context || !globalDefault ? context : globalDefault();
    if (target)
        __tsan_release(target);
    if (wakeup)
        wakeup(context);
}

// A finishing QThread takes down its event dispatcher last, after deleting
// the objects it was asked to delete later, just before it counts as
// finished.
extern "C" void g_main_context_pop_thread_default(void *context)
{
    static const auto pop = glibFunction<ContextCall>("g_main_context_pop_thread_default");
    __tsan_release(threadKey(QThread::currentThread()));
    if (pop)
        pop(context);
}

void QtSyncAnnotations::install()
{
    QInternal::registerCallback(QInternal::EventNotifyCallback, acquireBeforeDelivery);
    qt_register_signal_spy_callbacks(&g_emissions);
    checkSenderOffset();
}

#else

void QtSyncAnnotations::install()
{
}

#endif
