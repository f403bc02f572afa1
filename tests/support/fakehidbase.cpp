/*
 * Simulates a USB HID base station of two kinds with different framings, behind one mutex and a
 * condition variable shared by a reader thread and the test. write checks the 65-byte report and
 * extracts the command. It logs the command, then queues replies from the first matching scripted
 * prefix rule, or else from a per-kind default handler. read waits for a queued report or an
 * unplug. The default handlers keep a small state that later commands report back, and the
 * condition variable also wakes waitForWritten once a write is logged.
 */
#include "fakehidbase.h"

#include <chrono>

FakeHidBase::FakeHidBase(Kind kind, std::string path)
    : m_kind(kind)
    , m_path(std::move(path))
{
}

void FakeHidBase::setReply(const Bytes &prefix, const std::vector<Bytes> &reports)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Rules are checked in the order added, so an earlier, shorter prefix wins over a later,
    // longer one.
    m_script.emplace_back(prefix, reports);
}

void FakeHidBase::clearReplies()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script.clear();
}

void FakeHidBase::setNonblockingFails(bool fails)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nonblockingFails = fails;
}

void FakeHidBase::setWriteFails(bool fails)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writeFails = fails;
}

void FakeHidBase::setStatus(const std::string &pair, bool voting)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pair = pair;
    m_voting = voting;
}

void FakeHidBase::setFixedByte(uint8_t code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fixedByte = code;
}

void FakeHidBase::setFirmware(const Bytes &revision)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_firmware = revision;
}

void FakeHidBase::queueReport(const Bytes &report)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    queueLocked(report);
}

void FakeHidBase::queueLocked(const Bytes &report)
{
    Bytes padded = report;
    // Each report is made exactly 64 bytes: a shorter one is padded with zeros and a longer one is
    // cut.
    padded.resize(64, 0);
    m_input.push_back(std::move(padded));
    m_changed.notify_all();
}

void FakeHidBase::unplug()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unplugged = true;
    m_changed.notify_all();
}

std::vector<FakeHidBase::Bytes> FakeHidBase::written() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
}

void FakeHidBase::clearWritten()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_written.clear();
}

bool FakeHidBase::waitForWritten(size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate is checked first, so counts already reached return at once; false means the
    // timeout passed first.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_written.size() >= count; });
}

bool FakeHidBase::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

bool FakeHidBase::open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_unplugged)
        return false;
    m_open = true;
    // Opening drops reports queued earlier, so old replies do not reach the new session.
    m_input.clear();
    return true;
}

int FakeHidBase::setNonblocking()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nonblockingFails ? -1 : 0;
}

int FakeHidBase::read(unsigned char *data, size_t length, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A negative timeout waits not at all rather than forever.
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                       [&] { return m_unplugged || !m_input.empty(); });
    // An unplug wins over queued reports: read returns -1 even while reports are waiting.
    if (m_unplugged)
        return -1;
    if (m_input.empty())
        return 0;
    const Bytes report = std::move(m_input.front());
    m_input.pop_front();
    // A report longer than the buffer is cut, and the rest is dropped rather than kept for the
    // next read.
    const size_t copied = report.size() < length ? report.size() : length;
    std::copy(report.begin(), report.begin() + static_cast<long>(copied), data);
    return static_cast<int>(copied);
}

int FakeHidBase::write(const unsigned char *data, size_t length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only 65-byte writes whose first byte is zero are accepted.
    if (m_unplugged || m_writeFails || length != 65 || data[0] != 0)
        return -1;
    const Bytes message = messageOf(data, length);
    m_written.push_back(message);
    std::vector<Bytes> replies;
    bool scripted = false;
    for (const auto &rule : m_script) {
        if (message.size() >= rule.first.size()
            && std::equal(rule.first.begin(), rule.first.end(), message.begin())) {
            replies = rule.second;
            scripted = true;
            break;
        }
    }
    if (!scripted)
        replies = defaultReplies(message);
    for (const Bytes &reply : replies)
        queueLocked(reply);
    // This also wakes waitForWritten when no replies were queued.
    m_changed.notify_all();
    return static_cast<int>(length);
}

void FakeHidBase::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = false;
}

FakeHidBase::Bytes FakeHidBase::messageOf(const unsigned char *data, size_t length) const
{
    if (m_kind == Kind::Hid24) {
        // 00 02 opcode n payload 0A
        const size_t n = data[3];
        // The result is opcode, n and n payload bytes, capped to the buffer. For example, 00 02 12
        // 02 41 42 0A gives 12 02 41 42.
        return Bytes(data + 2, data + 2 + std::min(n + 2, length - 2));
    }
    // Older base: the command is as long as its opcode needs; trailing
    // zero bytes are padding unless the opcode carries them.
    size_t end = length;
    // Trimming stops at index 3, so a short command keeps its opcode byte.
    while (end > 3 && data[end - 1] == 0)
        --end;
    static const std::map<uint8_t, size_t> kLengths = {
        {0x10, 5}, {0x11, 2}, {0x12, 2}, {0x13, 18}, {0x14, 18}, {0x15, 2}, {0x16, 2},
        {0x19, 5}, {0x1E, 5}, {0x20, 2}, {0x21, 4}, {0x22, 2}, {0x29, 11}, {0x2A, 6}, {0x32, 4}};
    const auto known = kLengths.find(data[2]);
    // A known opcode gives a fixed length even when its payload ends in zeros; 0x21 always yields
    // four bytes. An unknown opcode uses the trimmed length: 00 01 30 07 followed by zeros trims
    // to end 4 and gives 01 30 07.
    const size_t messageLength = known != kLengths.end() ? known->second : end - 1;
    return Bytes(data + 1, data + 1 + messageLength);
}

std::vector<FakeHidBase::Bytes> FakeHidBase::defaultReplies(const Bytes &message)
{
    return m_kind == Kind::Older ? olderReplies(message) : hid24Replies(message);
}

std::vector<FakeHidBase::Bytes> FakeHidBase::olderReplies(const Bytes &message)
{
    const uint8_t op = message.size() > 1 ? message[1] : 0;
    switch (op) {
    case 0x13:
    case 0x14:
        // These two opcodes get no reply at all.
        return {};
    case 0x15:
        // Needs m_firmware to hold at least four bytes and m_pair two characters. The first pair
        // byte drops the 0x20 that the 0x10 command added.
        return {{0x01, 0x15, m_firmware[0], m_firmware[1], m_firmware[2], m_firmware[3],
                 static_cast<uint8_t>(m_pair[0] - 0x20), static_cast<uint8_t>(m_pair[1]), 0,
                 static_cast<uint8_t>(m_voting ? 1 : 0)}};
    case 0x22:
        return {{0x01, 0x22, m_fixedByte}};
    case 0x20:
        return {{0x01, 0x20, 0}};
    case 0x11:
        m_voting = true;
        break;
    case 0x12:
        m_voting = false;
        break;
    case 0x10:
        // The first byte is stored plus 0x20, so 0x21 is stored as 'A' (0x41).
        m_pair = {static_cast<char>(message[2] + 0x20), static_cast<char>(message[3])};
        break;
    case 0x21:
        m_fixedByte = message[2];
        break;
    default:
        break;
    }
    // Setters and any other opcode get a three-byte acknowledgement carrying the opcode.
    return {{0x01, op, 0xAA}};
}

std::vector<FakeHidBase::Bytes> FakeHidBase::hid24Replies(const Bytes &message)
{
    const uint8_t op = message.empty() ? 0 : message[0];
    auto frame = [](Bytes body) {
        // A body is wrapped as 02 ... 0A, the framing that messageOf strips from incoming
        // commands.
        body.insert(body.begin(), 0x02);
        body.push_back(0x0A);
        return body;
    };
    auto pair = [&](const std::string &p) {
        return frame({op, 2, static_cast<uint8_t>(p[0]), static_cast<uint8_t>(p[1])});
    };
    switch (op) {
    case 0x10:
        m_state24 = message[2];
        break;
    case 0x11:
        return {frame({op, 1, m_state24})};
    case 0x12:
        // Payload bytes 2 and 3 are kept, so the message must hold at least four bytes.
        m_room24.assign(message.begin() + 2, message.begin() + 4);
        break;
    case 0x13:
        return {pair(m_room24)};
    case 0x16:
        // Only the first two firmware bytes are reported, after three zeros.
        return {frame({op, 5, 0, 0, 0, m_firmware[0], m_firmware[1]})};
    case 0x17:
        m_fixed24.assign(message.begin() + 2, message.begin() + 4);
        break;
    case 0x18:
        return {pair(m_fixed24)};
    default:
        break;
    }
    // Setters and unknown opcodes get the acknowledgement 02 AA 01 op 0A.
    return {frame({0xAA, 1, op})};
}
