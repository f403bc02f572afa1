#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// One HID base station played from a script for the station library's HID
// transports: it records every output report, answers commands as the
// older-generation base or the 2.4 GHz HID base does (scripted replies
// override the defaults) and delivers queued input reports to reads.
class FakeHidBase final
{
public:
    using Bytes = std::vector<uint8_t>;
    enum class Kind { Older, Hid24 };

    FakeHidBase(Kind kind, std::string path);

    Kind kind() const { return m_kind; }
    const std::string &path() const { return m_path; }
    uint16_t vendor() const { return 0x1881; }
    uint16_t product() const { return m_kind == Kind::Older ? 0x0150 : 0x0805; }

    // Script: a written message starting with prefix is answered with these
    // reports instead of the default (an empty list means no answer).
    void setReply(const Bytes &prefix, const std::vector<Bytes> &reports);
    void clearReplies();
    void setNonblockingFails(bool fails);
    void setWriteFails(bool fails);

    // The older base's status and fixed pair.
    void setStatus(const std::string &pair, bool voting);
    void setFixedByte(uint8_t code);
    void setFirmware(const Bytes &revision);

    // Input side.
    void queueReport(const Bytes &report); // padded to 64 bytes
    void unplug();                          // reads fail from now on

    // Messages written (without report ID and padding: the older base's
    // command bytes as sent, the 2.4 GHz base's message between 02 and 0A).
    std::vector<Bytes> written() const;
    void clearWritten();
    bool waitForWritten(size_t count, int timeoutMs) const;
    bool isOpen() const;

    // Entry points of the HID function table.
    bool open();
    int setNonblocking();
    int read(unsigned char *data, size_t length, int timeoutMs);
    int write(const unsigned char *data, size_t length);
    void close();

private:
    Bytes messageOf(const unsigned char *data, size_t length) const;
    std::vector<Bytes> defaultReplies(const Bytes &message);
    std::vector<Bytes> olderReplies(const Bytes &message);
    std::vector<Bytes> hid24Replies(const Bytes &message);
    void queueLocked(const Bytes &report);

    const Kind m_kind;
    const std::string m_path;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<Bytes> m_input;
    std::vector<Bytes> m_written;
    std::vector<std::pair<Bytes, std::vector<Bytes>>> m_script;
    bool m_open = false;
    bool m_unplugged = false;
    bool m_nonblockingFails = false;
    bool m_writeFails = false;
    std::string m_pair = "AA";
    bool m_voting = false;
    uint8_t m_fixedByte = 0;
    Bytes m_firmware = {1, 2, 3, 4};
    uint8_t m_state24 = 0;
    std::string m_room24 = "AA";
    std::string m_fixed24 = "EE";
};
