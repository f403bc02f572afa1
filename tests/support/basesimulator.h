#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

// A 2.4 GHz base station on a pseudo-terminal: it answers the serial
// protocol as a base does (acknowledgements, state, frequency pair, fixed
// pair, instructor ID, firmware revision, welcome text, frequency check,
// correct answers) and sends key presses of simulated remotes, on request
// or as a class of remotes answering while a poll is open.
//
// The application (or a test) opens slavePath(), or the link made with
// start(link), as the base's serial port.
class BaseSimulator final
{
public:
    using Message = std::vector<uint8_t>;

    BaseSimulator();
    ~BaseSimulator();
    BaseSimulator(const BaseSimulator &) = delete;
    BaseSimulator &operator=(const BaseSimulator &) = delete;

    // Opens the pseudo-terminal (and a symbolic link to it at linkPath when
    // given) and starts answering. Returns false with a reason in error.
    bool start(const std::string &linkPath = std::string(), std::string *error = nullptr);
    void stop();
    std::string slavePath() const { return m_slavePath; }

    // Behaviour.
    void setClassSize(int remotes);
    void setAnswerWindowMs(int ms);
    void setListenDurationMs(int ms);
    void setTrafficHeard(bool heard);
    void setMuted(uint8_t opcode, bool muted);     // no reply at all
    void setRefused(uint8_t opcode, bool refused); // 0xBB instead of 0xAA
    void setFirmware(uint8_t major, uint8_t minor);
    void setFixedPair(const std::string &pair);    // "EE" for none
    void setRoomCode(const std::string &pair);
    void setLogger(std::function<void(const std::string &)> logger);

    // Input of the simulated radio side.
    void pressKey(const uint8_t id[3], char letter);
    void pressKeyWithSequence(const uint8_t id[3], char letter, uint8_t sequence);
    void sendMessage(const Message &message); // framed 02 .. 0A
    void sendRaw(const Message &bytes);       // exactly these bytes
    void closePort();                         // the base disappears

    // What the base received and holds.
    std::vector<Message> received() const;
    void clearReceived();
    bool waitForReceived(size_t count, int timeoutMs) const;
    uint8_t baseState() const;
    std::string roomCode() const;
    std::string fixedPair() const;
    std::string welcome() const;
    std::vector<uint8_t> instructorId() const;
    size_t keysSent() const;

    // The three ID bytes of simulated remote number n (1-based).
    static void remoteIdBytes(int n, uint8_t id[3]);
    // Eight hexadecimal digits: the three ID bytes and their XOR.
    static std::string remoteIdText(const uint8_t id[3]);

private:
    struct Scheduled
    {
        std::chrono::steady_clock::time_point due;
        Message message;
    };

    void run();
    void feed(uint8_t byte);
    void handle(const Message &message);
    void reply(const Message &message);
    void acknowledge(uint8_t opcode, bool ok);
    void startClassAnswers();
    void schedule(int delayMs, Message message);
    void sendDue();
    void writeFrame(const Message &message);
    void log(const std::string &text) const;
    Message keyMessage(const uint8_t id[3], char letter, uint8_t sequence) const;

    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
    std::string m_linkPath;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_receivedChanged;
    std::mutex m_writeMutex;
    std::vector<Message> m_received;
    std::vector<Scheduled> m_scheduled;
    Message m_frame;
    bool m_inFrame = false;

    uint8_t m_state = 0;
    std::string m_roomCode = "AA";
    std::string m_fixedPair = "EE";
    std::string m_welcome = "        ";
    uint8_t m_instructor[3] = {0xFF, 0xFF, 0xFF};
    uint8_t m_firmware[2] = {0x02, 0x11};
    uint8_t m_sequence = 0;
    size_t m_keysSent = 0;
    int m_classSize = 0;
    int m_answerWindowMs = 3000;
    int m_listenMs = 1000;
    bool m_trafficHeard = false;
    std::set<uint8_t> m_muted;
    std::set<uint8_t> m_refused;
    std::mt19937 m_random{20261214u};
    std::function<void(const std::string &)> m_logger;
};
