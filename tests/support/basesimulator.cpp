/*
 * Simulates a base on a pseudo-terminal. start opens the master, keeps the slave open in raw mode,
 * optionally links a path to it, and starts run on a thread. run polls the master every 10 ms,
 * feeds each byte to the frame parser, and after each poll sends scheduled messages that are due.
 * Complete frames go to handle, which records them and replies or acknowledges by opcode under
 * m_mutex. All writes pass through writeFrame and sendRaw under m_writeMutex, which is always
 * taken after m_mutex when both are held. m_frame and m_inFrame are used only by the thread.
 */
#include "basesimulator.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr uint8_t kStart = 0x02;
constexpr uint8_t kEnd = 0x0A;
constexpr uint8_t kAck = 0xAA;
constexpr uint8_t kNak = 0xBB;

bool isPairLetter(char c)
{
    return c >= 'A' && c <= 'D';
}

// Two uppercase hex digits per byte, separated by spaces with no trailing one: {0x02, 0x0A} gives
// "02 0A". The 4-byte buffer fits two digits, a space and the terminator.
std::string hex(const BaseSimulator::Message &bytes)
{
    std::string text;
    char digits[4];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", b);
        text += digits;
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

} // namespace

BaseSimulator::BaseSimulator() = default;

BaseSimulator::~BaseSimulator()
{
    stop();
}

bool BaseSimulator::start(const std::string &linkPath, std::string *error)
{
    // Keeps errno's text with the reason, then undoes whatever was opened so far through stop.
    auto fail = [&](const std::string &why) {
        if (error)
            *error = why + ": " + std::strerror(errno);
        stop();
        return false;
    };
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return fail("cannot open a pseudo-terminal");
    // These calls must succeed before ptsname and opening the slave work.
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return fail("cannot unlock the pseudo-terminal");
    const char *name = ptsname(m_master);
    if (!name)
        return fail("cannot name the pseudo-terminal");
    m_slavePath = name;
    // Holding the slave open keeps the terminal alive between the
    // application's opens, and raw mode keeps the line discipline from
    // echoing or translating bytes before the application configures it.
    m_slave = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0)
        return fail("cannot open " + m_slavePath);
    struct termios raw;
    if (tcgetattr(m_slave, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(m_slave, TCSANOW, &raw);
    }
    // An existing symlink at linkPath is replaced, but any other file is refused with EEXIST. stop
    // removes the link again.
    if (!linkPath.empty()) {
        struct stat info;
        if (lstat(linkPath.c_str(), &info) == 0) {
            if (!S_ISLNK(info.st_mode)) {
                errno = EEXIST;
                return fail(linkPath + " exists and is not a link");
            }
            unlink(linkPath.c_str());
        }
        if (symlink(m_slavePath.c_str(), linkPath.c_str()) != 0)
            return fail("cannot make the link " + linkPath);
        m_linkPath = linkPath;
    }
    // Cleared before the thread starts, so a simulator stopped earlier can be started again.
    m_stop = false;
    m_thread = std::thread(&BaseSimulator::run, this);
    log("base simulator on " + m_slavePath + (m_linkPath.empty() ? "" : " (" + m_linkPath + ")"));
    return true;
}

void BaseSimulator::stop()
{
    // The flag makes run exit within about one 10 ms poll. Joining before closePort means the
    // thread is gone before the descriptors close.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (!m_linkPath.empty()) {
        unlink(m_linkPath.c_str());
        m_linkPath.clear();
    }
    closePort();
}

void BaseSimulator::closePort()
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = -1;
    m_slave = -1;
}

void BaseSimulator::setClassSize(int remotes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Negative sizes become 0, so no class answers are scheduled.
    m_classSize = std::max(0, remotes);
}

void BaseSimulator::setAnswerWindowMs(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // At least 1, because the answer delay is drawn from 1 to this value.
    m_answerWindowMs = std::max(1, ms);
}

void BaseSimulator::setListenDurationMs(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listenMs = std::max(0, ms);
}

void BaseSimulator::setTrafficHeard(bool heard)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_trafficHeard = heard;
}

void BaseSimulator::setMuted(uint8_t opcode, bool muted)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (muted)
        m_muted.insert(opcode);
    else
        m_muted.erase(opcode);
}

void BaseSimulator::setRefused(uint8_t opcode, bool refused)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (refused)
        m_refused.insert(opcode);
    else
        m_refused.erase(opcode);
}

void BaseSimulator::setFirmware(uint8_t major, uint8_t minor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_firmware[0] = major;
    m_firmware[1] = minor;
}

void BaseSimulator::setFixedPair(const std::string &pair)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fixedPair = pair.substr(0, 2);
}

void BaseSimulator::setRoomCode(const std::string &pair)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_roomCode = pair.substr(0, 2);
}

void BaseSimulator::setLogger(std::function<void(const std::string &)> logger)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logger = std::move(logger);
}

void BaseSimulator::pressKey(const uint8_t id[3], char letter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The running sequence byte goes into the press and then advances, wrapping from 255 to 0.
    writeFrame(keyMessage(id, letter, m_sequence++));
    ++m_keysSent;
}

void BaseSimulator::pressKeyWithSequence(const uint8_t id[3], char letter, uint8_t sequence)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    writeFrame(keyMessage(id, letter, sequence));
    // Later presses and scheduled answers continue from sequence + 1.
    m_sequence = static_cast<uint8_t>(sequence + 1);
    ++m_keysSent;
}

void BaseSimulator::sendMessage(const Message &message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    writeFrame(message);
}

void BaseSimulator::sendRaw(const Message &bytes)
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    size_t done = 0;
    // Retries when interrupted and resumes partial writes. It stops quietly on an error or once
    // the port is closed.
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

std::vector<BaseSimulator::Message> BaseSimulator::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

void BaseSimulator::clearReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
}

bool BaseSimulator::waitForReceived(size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // handle notifies on every recorded frame. Returns false if count is not reached within
    // timeoutMs.
    return m_receivedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [&] { return m_received.size() >= count; });
}

uint8_t BaseSimulator::baseState() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

std::string BaseSimulator::roomCode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_roomCode;
}

std::string BaseSimulator::fixedPair() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fixedPair;
}

std::string BaseSimulator::welcome() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_welcome;
}

std::vector<uint8_t> BaseSimulator::instructorId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return {m_instructor[0], m_instructor[1], m_instructor[2]};
}

size_t BaseSimulator::keysSent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_keysSent;
}

void BaseSimulator::remoteIdBytes(int n, uint8_t id[3])
{
    // Remote n becomes 0x5A, then n's high and low bytes: n = 3 gives 5A 00 03. Only the low 16
    // bits of n are kept.
    id[0] = 0x5A;
    id[1] = static_cast<uint8_t>((n >> 8) & 0xFF);
    id[2] = static_cast<uint8_t>(n & 0xFF);
}

std::string BaseSimulator::remoteIdText(const uint8_t id[3])
{
    char text[9];
    // The fourth pair is the XOR of the three bytes: 5A 00 03 gives "5A000359".
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", id[0], id[1], id[2],
                  static_cast<unsigned>(id[0] ^ id[1] ^ id[2]));
    return text;
}

void BaseSimulator::run()
{
    uint8_t buffer[256];
    // The descriptor is read under m_writeMutex. While the port is closed, the loop sleeps instead
    // of polling.
    while (!m_stop) {
        int fd = -1;
        {
            std::lock_guard<std::mutex> lock(m_writeMutex);
            fd = m_master;
        }
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        struct pollfd watch = {fd, POLLIN, 0};
        if (poll(&watch, 1, 10) > 0 && (watch.revents & POLLIN)) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A failed read returns -1, so this loop does nothing.
            for (ssize_t i = 0; i < n; ++i)
                feed(buffer[i]);
        }
        sendDue();
    }
}

void BaseSimulator::feed(uint8_t byte)
{
    // Bytes outside a frame are skipped until a start byte begins a new frame.
    if (!m_inFrame) {
        if (byte == kStart) {
            m_inFrame = true;
            m_frame.clear();
        }
        return;
    }
    // A frame holds the opcode, a length byte and that many payload bytes. Once it is complete,
    // the next byte must be the end byte or the frame is dropped. For 02 11 00 0A, the frame
    // {0x11, 0x00} is complete at size 2, and 0A hands it on.
    if (m_frame.size() >= 2 && m_frame.size() == static_cast<size_t>(m_frame[1]) + 2) {
        m_inFrame = false;
        if (byte == kEnd)
            handle(m_frame);
        return;
    }
    // Frames that reach 64 bytes are dropped without reply, which covers length bytes above 62.
    if (m_frame.size() >= 64) {
        m_inFrame = false;
        return;
    }
    m_frame.push_back(byte);
}

void BaseSimulator::handle(const Message &message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Every frame is recorded, including muted and refused ones, before any filtering.
    m_received.push_back(message);
    m_receivedChanged.notify_all();
    log("received " + hex(message));
    const uint8_t opcode = message[0];
    const uint8_t *payload = message.data() + 2;
    const size_t length = message.size() - 2;
    if (m_muted.count(opcode))
        return;
    // Refusal acknowledges with 0xBB whatever the payload.
    if (m_refused.count(opcode)) {
        acknowledge(opcode, false);
        return;
    }
    // Replies with the opcode, length 2 and the first two letters of text.
    auto pair = [&](const std::string &text) {
        return Message{opcode, 2, static_cast<uint8_t>(text[0]), static_cast<uint8_t>(text[1])};
    };
    switch (opcode) {
    case 0x10: {
        // Only 0x00, 0x40 and 0x80 are accepted as states. Any other value is acknowledged with
        // 0xBB and leaves m_state unchanged.
        const bool valid = length == 1 && (payload[0] == 0x00 || payload[0] == 0x40
                                           || payload[0] == 0x80);
        if (valid) {
            // Class answers start only on entering 0x80, so repeating 0x80 does not schedule a
            // second round.
            const bool opening = payload[0] == 0x80 && m_state != 0x80;
            m_state = payload[0];
            if (opening)
                startClassAnswers();
            if (m_state != 0x80)
                m_scheduled.erase(std::remove_if(m_scheduled.begin(), m_scheduled.end(),
                                                 [](const Scheduled &s) {
                                                     return s.message[0] == 0x20;
                                                 }),
                                  m_scheduled.end());
        }
        acknowledge(opcode, valid);
        return;
    }
    case 0x11: reply({opcode, 1, m_state}); return;
    case 0x12:
    case 0x17: {
        // Only opcode 0x17 accepts "EE". Otherwise both bytes must be letters A to D.
        const bool none = opcode == 0x17 && length == 2 && payload[0] == 'E' && payload[1] == 'E';
        const bool valid = length == 2
                           && (none || (isPairLetter(static_cast<char>(payload[0]))
                                        && isPairLetter(static_cast<char>(payload[1]))));
        if (valid)
            (opcode == 0x12 ? m_roomCode : m_fixedPair).assign(reinterpret_cast<const char *>(payload), 2);
        // A real fixed pair also becomes the room code, while "EE" leaves the room code as it was.
        if (valid && opcode == 0x17 && !none)
            m_roomCode = m_fixedPair;
        acknowledge(opcode, valid);
        return;
    }
    case 0x13: reply(pair(m_roomCode)); return;
    case 0x18: reply(pair(m_fixedPair)); return;
    case 0x14:
        if (length == 3)
            std::memcpy(m_instructor, payload, 3);
        acknowledge(opcode, length == 3);
        return;
    case 0x15: reply({opcode, 3, m_instructor[0], m_instructor[1], m_instructor[2]}); return;
    case 0x16: reply({opcode, 5, 0x01, 0x00, 0x00, m_firmware[0], m_firmware[1]}); return;
    case 0x30:
        if (length == 8)
            m_welcome.assign(reinterpret_cast<const char *>(payload), 8);
        acknowledge(opcode, length == 8);
        return;
    case 0x31: {
        // Starts as ten spaces, so a shorter welcome text is padded with spaces to eight bytes.
        Message answer(10, ' ');
        answer[0] = opcode;
        answer[1] = 8;
        std::copy_n(m_welcome.begin(), std::min<size_t>(8, m_welcome.size()), answer.begin() + 2);
        reply(answer);
        return;
    }
    case 0x40: acknowledge(opcode, length == 5); return;
    // Accepts a length that is a multiple of 3, up to 15, including an empty payload.
    case 0x41: acknowledge(opcode, length % 3 == 0 && length <= 15); return;
    case 0x50: {
        const bool valid = length == 2;
        // The acknowledgement goes out first. The 0x51 frame (only when traffic is heard) follows
        // at half the listen time, and 0x52 at the full listen time.
        acknowledge(opcode, valid);
        if (!valid)
            return;
        if (m_trafficHeard)
            schedule(m_listenMs / 2, {0x51, 3, 0, 0, 0});
        schedule(m_listenMs, {0x52, 1, 0});
        return;
    }
    case 0x53: acknowledge(opcode, length == 1); return;
    default: acknowledge(opcode, false); return;
    }
}

void BaseSimulator::reply(const Message &message)
{
    writeFrame(message);
}

void BaseSimulator::acknowledge(uint8_t opcode, bool ok)
{
    writeFrame({ok ? kAck : kNak, 1, opcode});
}

void BaseSimulator::startClassAnswers()
{
    static const char kLetters[] = "ABCDE";
    // Each remote from 1 to m_classSize gets one press, at a random delay from 1 ms to the answer
    // window and with a random letter from A to E. Its sequence byte is filled in when it is sent.
    std::uniform_int_distribution<int> when(1, m_answerWindowMs);
    std::uniform_int_distribution<int> which(0, 4);
    for (int n = 1; n <= m_classSize; ++n) {
        uint8_t id[3];
        remoteIdBytes(n, id);
        schedule(when(m_random), keyMessage(id, kLetters[which(m_random)], 0));
    }
}

void BaseSimulator::schedule(int delayMs, Message message)
{
    m_scheduled.push_back(
        {std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs), std::move(message)});
}

void BaseSimulator::sendDue()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto now = std::chrono::steady_clock::now();
    // A stable sort keeps messages due at the same moment in the order they were scheduled.
    std::stable_sort(m_scheduled.begin(), m_scheduled.end(),
                     [](const Scheduled &a, const Scheduled &b) { return a.due < b.due; });
    size_t sent = 0;
    for (; sent < m_scheduled.size() && m_scheduled[sent].due <= now; ++sent) {
        Message message = m_scheduled[sent].message;
        if (message[0] == 0x20) {
            // Key presses carry the base's running sequence byte.
            message[6] = m_sequence++;
            ++m_keysSent;
            log("remote " + remoteIdText(message.data() + 3) + " pressed "
                + std::string(1, static_cast<char>(message[2])));
        }
        writeFrame(message);
    }
    // Only the sent prefix is removed. Later items wait for a following pass of run.
    m_scheduled.erase(m_scheduled.begin(), m_scheduled.begin() + static_cast<long>(sent));
}

void BaseSimulator::writeFrame(const Message &message)
{
    Message frame;
    frame.reserve(message.size() + 2);
    frame.push_back(kStart);
    frame.insert(frame.end(), message.begin(), message.end());
    frame.push_back(kEnd);
    sendRaw(frame);
}

void BaseSimulator::log(const std::string &text) const
{
    if (m_logger)
        m_logger(text);
}

BaseSimulator::Message BaseSimulator::keyMessage(const uint8_t id[3], char letter,
                                                 uint8_t sequence) const
{
    // Opcode 0x20 with length 5: the letter, three ID bytes, then the sequence byte.
    return {0x20, 5, static_cast<uint8_t>(letter), id[0], id[1], id[2], sequence};
}
