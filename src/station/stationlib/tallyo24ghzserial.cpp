/*
 * Drives the 2.4 GHz base through a POSIX serial device. open sets the port to raw 115200 baud, 8
 * data bits, no parity and no flow control, raises DTR and starts an input thread. That thread
 * polls the port and an eventfd and rebuilds frames of 02, opcode, length, payload, 0A byte by
 * byte. It hands each complete body to tyo_transport_deliver with tyo24_reply_matches and reports
 * malformed, oversized or stalled frames as raw input. close wakes the thread through the eventfd,
 * calls tyo_transport_stop_input, then restores the saved terminal settings.
 */
#include "tallyo24ghzserial.h"

#include "tyotransport.h"

#include "platform/threadname.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr uint8_t kStart = 0x02;
constexpr uint8_t kEnd = 0x0A;
constexpr int kFrameCapacity = 64;

} // namespace

struct Tallyo24ghzSerial final : TyoTransport
{
    int fd = -1;
    // Written by close: ends the input thread's wait at once.
    int wake_fd = -1;
    // Settings found at open; close restores them.
    struct termios saved = {};
    // The frame body without the 02 and 0A markers: opcode, length byte, then payload.
    uint8_t frame[kFrameCapacity] = {};
    int count = 0;
    bool in_frame = false;
    // Time the current frame's start byte arrived; the frame time-out is measured from it.
    uint32_t frame_start_ms = 0;
};

// A frame answers a command if it starts with the command's opcode, or if it starts with 0xAA or
// 0xBB and names the opcode at index 2. For example, for command 0x10 the frame AA 01 10 matches.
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
    // Once the body holds the length byte plus that many payload bytes, the next byte must be 0A.
    // For example, length 5 completes at count 7, as a key frame does.
    if (t->count >= 2 && t->count == t->frame[1] + 2) {
        if (byte == kEnd) {
            t->in_frame = false;
            tyo_transport_deliver(t, tyo24_reply_matches, t->frame, t->count);
            return;
        }
        reportRaw(t, TALLYO_RAW_BAD_FRAME);
        t->in_frame = false;
        // A start byte in this position opens a new frame instead of being lost.
        if (byte == kStart)
            startFrame(t);
        return;
    }
    // A length byte above 62 cannot complete within 64 bytes, so such a frame ends here as an
    // overflow.
    if (t->count >= kFrameCapacity) {
        reportRaw(t, TALLYO_RAW_FRAME_OVERFLOW);
        t->in_frame = false;
        if (byte == kStart)
            startFrame(t);
        return;
    }
    t->frame[t->count++] = byte;
}

// How long the input thread may sleep: until input or a wake while no frame
// is open, otherwise until the open frame's time-out is due.
int inputWaitMs(const Tallyo24ghzSerial *t)
{
    if (!t->in_frame)
        return -1;
    // Unsigned subtraction keeps elapsed right across a wrap of the millisecond counter. For
    // example, a limit of 100 and elapsed 30 gives a 71 ms wait, so after a full wait elapsed is
    // 101 and the loop sees the frame as late.
    const uint32_t elapsed = tallyo_time_ms_get() - t->frame_start_ms;
    const uint32_t limit = static_cast<uint32_t>(tyo_timeouts().frame_ms);
    // The frame is late once more than the limit has passed.
    return elapsed > limit ? 0 : static_cast<int>(limit - elapsed) + 1;
}

void inputThread(Tallyo24ghzSerial *t)
{
    ThreadName::setCurrent("tyo-serial-in");
    uint8_t buffer[500];
    while (!t->stop) {
        struct pollfd watch[2] = {{t->fd, POLLIN, 0}, {t->wake_fd, POLLIN, 0}};
        const int ready = poll(watch, 2, inputWaitMs(t));
        // Checked right after poll so that a wake from close returns without reading.
        if (t->stop)
            return;
        if (ready > 0 && watch[0].revents != 0) {
            const ssize_t got = read(t->fd, buffer, sizeof buffer);
            // End of file or a hard read error marks the transport disconnected and ends the
            // thread; EAGAIN and EINTR just loop again.
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                tyo_transport_mark_disconnected(t);
                return;
            }
            for (ssize_t i = 0; i < got; ++i)
                feedByte(t, buffer[i]);
        } else if (ready < 0 && errno != EINTR) {
            tyo_transport_mark_disconnected(t);
            return;
        }
        // This check runs after every wake, poll time-outs included, so a stalled frame is dropped
        // and reported.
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
    // cfmakeraw turns off line editing, echo and signal characters. The control flags are applied
    // again after it, clearing parity, the second stop bit and hardware flow control.
    cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CREAD | CLOCAL | CS8;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // Input queued before the new settings apply is discarded.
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
    // Loops over partial writes. When the port would block, it waits up to 1 second for room and
    // fails on that time-out or on any other error.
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

bool writeFrame(TyoTransport *t, const uint8_t *message, int length)
{
    // Holds a message of up to 64 bytes plus the start and end markers.
    uint8_t frame[66];
    frame[0] = kStart;
    std::memcpy(frame + 1, message, static_cast<size_t>(length));
    frame[length + 1] = kEnd;
    const int fd = static_cast<Tallyo24ghzSerial *>(t)->fd;
    return writeAll(fd, frame, static_cast<size_t>(length) + 2);
}

constexpr TyoFraming kFraming = {64, writeFrame, false};

} // namespace

Tallyo24ghzSerial *tallyo24ghz_serial_create()
{
    return tyo_transport_create<Tallyo24ghzSerial>();
}

void tallyo24ghz_serial_destroy(Tallyo24ghzSerial *t)
{
    tyo_transport_destroy(t, tallyo24ghz_serial_close);
}

bool tallyo24ghz_serial_open(Tallyo24ghzSerial *t, const wchar_t *path,
                             TyoMessageHandler message_handler, void *handler_context,
                             TyoDisconnectHandler disconnect_handler, void *disconnect_context,
                             TyoEventSink station_callback, void *station_context)
{
    if (!path
        || !tyo_transport_prepare(t, message_handler, handler_context, disconnect_handler,
                                  disconnect_context, station_callback, station_context))
        return false;

    char bytes[513];
    std::mbstate_t state{};
    const wchar_t *source = path;
    // The wide path is converted to the locale's multibyte form, at most 512 bytes; a character
    // that cannot be converted fails the open.
    const size_t converted = std::wcsrtombs(bytes, &source, sizeof bytes - 1, &state);
    if (converted == static_cast<size_t>(-1))
        return false;
    bytes[converted < sizeof bytes ? converted : sizeof bytes - 1] = '\0';

    t->fd = ::open(bytes, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (t->fd < 0)
        return false;
    t->wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // On failure both descriptors are closed and reset to -1, so the object is left as before the
    // open.
    if (t->wake_fd < 0 || !configurePort(t)) {
        if (t->wake_fd >= 0)
            ::close(t->wake_fd);
        t->wake_fd = -1;
        ::close(t->fd);
        t->fd = -1;
        return false;
    }
    setModemLines(t->fd);
    // Any partial frame from an earlier connection is discarded before the thread starts.
    t->in_frame = false;
    t->count = 0;
    t->input_thread = std::thread(inputThread, t);
    // open is set last, and until it is set, close does nothing.
    t->open = true;
    return true;
}

void tallyo24ghz_serial_close(Tallyo24ghzSerial *t)
{
    // Closing a closed or never-opened transport does nothing.
    if (!t || !t->open)
        return;
    t->stop = true;
    const uint64_t one = 1;
    // The eventfd write ends the thread's poll at once, and the stop flag makes the thread return
    // instead of reading.
    [[maybe_unused]] const ssize_t woken = write(t->wake_fd, &one, sizeof one);
    // The descriptors are closed only after this call, because the input thread polls both of
    // them.
    tyo_transport_stop_input(t);
    ::close(t->wake_fd);
    t->wake_fd = -1;
    tcflush(t->fd, TCIFLUSH);
    // Restores the settings that configurePort saved, before the descriptor is closed.
    tcsetattr(t->fd, TCSANOW, &t->saved);
    ::close(t->fd);
    t->fd = -1;
    tyo_pending_abort(&t->pending);
    t->open = false;
}

bool tallyo24ghz_serial_is_connected(Tallyo24ghzSerial *t)
{
    return tyo_transport_is_connected(t);
}

int tallyo24ghz_serial_send_msg(Tallyo24ghzSerial *t, const uint8_t *message, int length,
                                int timeout_ms, uint8_t *reply, int *reply_length,
                                int reply_capacity)
{
    return tyo_transport_send(t, kFraming, message, length, timeout_ms, reply, reply_length,
                              reply_capacity);
}
