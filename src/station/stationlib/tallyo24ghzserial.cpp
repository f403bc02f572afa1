#include "tallyo24ghzserial.h"

#include "tyopendingcommand.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr uint8_t kStart = 0x02;
constexpr uint8_t kEnd = 0x0A;
constexpr int kFrameCapacity = 64;

} // namespace

struct Tallyo24ghzSerial
{
    std::atomic<bool> open{false};
    TyoMessageHandler message_handler = nullptr;
    void *handler_context = nullptr;
    TyoDisconnectHandler disconnect_handler = nullptr;
    void *disconnect_context = nullptr;
    std::atomic<bool> disconnected{false};
    TyoEventSink station_callback = nullptr;
    void *station_context = nullptr;
    int fd = -1;
    struct termios saved = {};
    std::atomic<bool> stop{false};
    std::thread input_thread;
    TyoPendingCommand pending;
    uint8_t frame[kFrameCapacity] = {};
    int count = 0;
    bool in_frame = false;
    uint32_t frame_start_ms = 0;
};

bool tyo24_reply_matches(const uint8_t *command, int command_length, const uint8_t *message,
                         int length)
{
    if (command_length < 1 || length < 1)
        return false;
    if (message[0] == command[0])
        return true;
    return (message[0] == 0xAA || message[0] == 0xBB) && length > 2 && message[2] == command[0];
}

namespace {

void deliverMessage(Tallyo24ghzSerial *t, const uint8_t *message, int length)
{
    if (tyo_pending_offer(&t->pending, tyo24_reply_matches, message, length))
        return;
    if (t->message_handler)
        t->message_handler(t->handler_context, message, length);
}

void reportRaw(Tallyo24ghzSerial *t, int reason)
{
    tyo_report_raw(t->station_callback, t->station_context, reason, t->frame, t->count);
}

void startFrame(Tallyo24ghzSerial *t)
{
    t->in_frame = true;
    t->count = 0;
    t->frame_start_ms = tallyo_time_ms_get();
}

void feedByte(Tallyo24ghzSerial *t, uint8_t byte)
{
    if (!t->in_frame) {
        if (byte == kStart)
            startFrame(t);
        return;
    }
    if (t->count >= 2 && t->count == t->frame[1] + 2) {
        if (byte == kEnd) {
            t->in_frame = false;
            deliverMessage(t, t->frame, t->count);
            return;
        }
        reportRaw(t, TALLYO_RAW_BAD_FRAME);
        t->in_frame = false;
        if (byte == kStart)
            startFrame(t);
        return;
    }
    if (t->count >= kFrameCapacity) {
        reportRaw(t, TALLYO_RAW_FRAME_OVERFLOW);
        t->in_frame = false;
        if (byte == kStart)
            startFrame(t);
        return;
    }
    t->frame[t->count++] = byte;
}

void markDisconnected(Tallyo24ghzSerial *t)
{
    if (t->disconnected.exchange(true))
        return;
    if (t->disconnect_handler)
        t->disconnect_handler(t->disconnect_context);
}

void inputThread(Tallyo24ghzSerial *t)
{
    uint8_t buffer[500];
    while (!t->stop) {
        struct pollfd watch = {t->fd, POLLIN, 0};
        const int ready = poll(&watch, 1, tyo_timeouts().input_wait_ms);
        if (ready > 0) {
            const ssize_t got = read(t->fd, buffer, sizeof buffer);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                markDisconnected(t);
                return;
            }
            for (ssize_t i = 0; i < got; ++i)
                feedByte(t, buffer[i]);
        } else if (ready < 0 && errno != EINTR) {
            markDisconnected(t);
            return;
        }
        const uint32_t elapsed = tallyo_time_ms_get() - t->frame_start_ms;
        if (t->in_frame && elapsed > static_cast<uint32_t>(tyo_timeouts().frame_ms)) {
            reportRaw(t, TALLYO_RAW_FRAME_TIMEOUT);
            t->in_frame = false;
        }
    }
}

bool configurePort(Tallyo24ghzSerial *t)
{
    if (tcgetattr(t->fd, &t->saved) != 0)
        return false;
    struct termios settings;
    std::memset(&settings, 0, sizeof settings);
    settings.c_cflag = CREAD | CLOCAL | CS8;
    cfsetispeed(&settings, B115200);
    cfsetospeed(&settings, B115200);
    cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CREAD | CLOCAL | CS8;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tcflush(t->fd, TCIFLUSH);
    return tcsetattr(t->fd, TCSANOW, &settings) == 0;
}

// DTR on, RTS off. A pseudo-terminal has no modem lines; that is fine.
void setModemLines(int fd)
{
    int lines = 0;
    if (ioctl(fd, TIOCMGET, &lines) != 0)
        return;
    lines |= TIOCM_DTR;
    lines &= ~TIOCM_RTS;
    ioctl(fd, TIOCMSET, &lines);
}

bool writeAll(int fd, const uint8_t *data, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
            struct pollfd watch = {fd, POLLOUT, 0};
            if (poll(&watch, 1, 1000) <= 0)
                return false;
            continue;
        }
        if (written <= 0)
            return false;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

Tallyo24ghzSerial *tallyo24ghz_serial_create()
{
    auto *t = new (std::nothrow) Tallyo24ghzSerial;
    if (t && !tyo_pending_create(&t->pending)) {
        delete t;
        return nullptr;
    }
    return t;
}

void tallyo24ghz_serial_destroy(Tallyo24ghzSerial *t)
{
    if (!t)
        return;
    tallyo24ghz_serial_close(t);
    tyo_pending_destroy(&t->pending);
    delete t;
}

bool tallyo24ghz_serial_open(Tallyo24ghzSerial *t, const wchar_t *path,
                             TyoMessageHandler message_handler, void *handler_context,
                             TyoDisconnectHandler disconnect_handler, void *disconnect_context,
                             TyoEventSink station_callback, void *station_context)
{
    if (!t || t->open || !path)
        return false;
    t->message_handler = message_handler;
    t->handler_context = handler_context;
    t->disconnect_handler = disconnect_handler;
    t->disconnect_context = disconnect_context;
    t->station_callback = station_callback;
    t->station_context = station_context;
    t->stop = false;
    t->disconnected = false;

    char bytes[513];
    std::mbstate_t state{};
    const wchar_t *source = path;
    const size_t converted = std::wcsrtombs(bytes, &source, sizeof bytes - 1, &state);
    if (converted == static_cast<size_t>(-1))
        return false;
    bytes[converted < sizeof bytes ? converted : sizeof bytes - 1] = '\0';

    t->fd = ::open(bytes, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (t->fd < 0)
        return false;
    if (!configurePort(t)) {
        ::close(t->fd);
        t->fd = -1;
        return false;
    }
    setModemLines(t->fd);
    t->in_frame = false;
    t->count = 0;
    t->input_thread = std::thread(inputThread, t);
    t->open = true;
    return true;
}

void tallyo24ghz_serial_close(Tallyo24ghzSerial *t)
{
    if (!t || !t->open)
        return;
    t->stop = true;
    if (t->input_thread.joinable())
        t->input_thread.join();
    tcflush(t->fd, TCIFLUSH);
    tcsetattr(t->fd, TCSANOW, &t->saved);
    ::close(t->fd);
    t->fd = -1;
    tyo_pending_abort(&t->pending);
    t->open = false;
}

bool tallyo24ghz_serial_is_connected(Tallyo24ghzSerial *t)
{
    return t && t->open && !t->disconnected;
}

int tallyo24ghz_serial_send_msg(Tallyo24ghzSerial *t, const uint8_t *message, int length,
                                int timeout_ms, uint8_t *reply, int *reply_length,
                                int reply_capacity)
{
    if (!t || !t->open)
        return TYO_NOT_OPEN;
    if (t->disconnected)
        return TYO_IO;
    if (!message || length < 2 || length > 64)
        return TYO_INVALID;
    const int begun = tyo_pending_begin(&t->pending, message, length, timeout_ms, reply,
                                        reply_length, reply_capacity);
    if (begun != TYO_OK)
        return begun;
    uint8_t frame[66];
    frame[0] = kStart;
    std::memcpy(frame + 1, message, static_cast<size_t>(length));
    frame[length + 1] = kEnd;
    if (!writeAll(t->fd, frame, static_cast<size_t>(length) + 2)) {
        tyo_pending_cancel(&t->pending);
        return TYO_IO;
    }
    return tyo_pending_finish(&t->pending);
}
