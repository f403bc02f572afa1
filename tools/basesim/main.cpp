// basesim: plays a 2.4 GHz base station on a pseudo-terminal.

#include "basesimulator.h"

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace {

// Set by the signal handler and by the quit command; the main loop checks it at least every 200
// ms, because poll never waits longer than that.
std::atomic<bool> g_quit{false};

// Printed for --help and after an unknown option; the commands listed are the verbs command()
// accepts, which also takes exit as quit.
const char kHelp[] =
    "Usage: basesim [--link PATH] [--class N] [--window MS] [--listen MS] [--busy] [--verbose]\n"
    "\n"
    "Plays a 2.4 GHz base station on a pseudo-terminal: it answers the base's\n"
    "serial protocol (state, frequency pair, fixed pair, instructor ID, firmware\n"
    "revision, welcome text, frequency check, correct answers) and sends the key\n"
    "presses of simulated remotes.\n"
    "\n"
    "  --link PATH   make PATH a symbolic link to the terminal's device\n"
    "  --class N     N remotes answer (A to E) each time a poll opens\n"
    "  --window MS   the class answers within MS milliseconds (default 3000)\n"
    "  --listen MS   a frequency check lasts MS milliseconds (default 1000)\n"
    "  --busy        frequency checks hear traffic\n"
    "  --verbose     log every frame the base receives and sends\n"
    "  --quiet       log no frames (the default)\n"
    "  -h, --help    this text\n"
    "\n"
    "Point Tallyo at the base with TALLYO_SERIAL_DEVICE=<device or link>.\n"
    "\n"
    "Commands on standard input, one a line:\n"
    "  key N L       remote number N (or an 8-digit hexadecimal ID) presses key L;\n"
    "                F is the frequency key: the remote's log-in, which Loan\n"
    "                Clicker takes as the remote's ID\n"
    "  class N       N remotes answer at the next poll; class 0 keeps them\n"
    "                silent, e.g. during a roll call (the base protocol does not\n"
    "                tell a roll call from a poll)\n"
    "  busy on|off   frequency checks hear traffic, or not\n"
    "  send HEX...   send one framed message (opcode, length, payload)\n"
    "  raw HEX...    send these bytes as they are\n"
    "  state         show the base's state\n"
    "  quit          stop\n";

// Only stores the flag, and the loop notices it within one poll period.
void onSignal(int)
{
    g_quit = true;
}

// Fills the three ID bytes from either form of remote reference; false means the text names no
// remote, and the key command then prints its usage.
bool parseId(const std::string &text, uint8_t id[3])
{
    // Any 8-character text is read as hexadecimal, so an 8-digit remote number is never taken as
    // decimal. The top three bytes form the ID and the lowest must be their XOR: for 12345670,
    // 0x12 ^ 0x34 ^ 0x56 = 0x70, so it is accepted.
    if (text.size() == 8) {
        const unsigned long value = std::strtoul(text.c_str(), nullptr, 16);
        id[0] = static_cast<uint8_t>(value >> 24);
        id[1] = static_cast<uint8_t>(value >> 16);
        id[2] = static_cast<uint8_t>(value >> 8);
        return static_cast<uint8_t>(value) == (id[0] ^ id[1] ^ id[2]);
    }
    // Shorter text is a decimal remote number; atoi gives 0 for non-numeric text, which is refused
    // along with negative numbers.
    const int n = std::atoi(text.c_str());
    if (n <= 0)
        return false;
    BaseSimulator::remoteIdBytes(n, id);
    return true;
}

// Reads every remaining word as one hexadecimal byte; only the low 8 bits are kept, so 1FF becomes
// FF, and a word with no hex digits becomes 00.
BaseSimulator::Message parseHex(std::istringstream &in)
{
    BaseSimulator::Message bytes;
    std::string word;
    while (in >> word)
        bytes.push_back(static_cast<uint8_t>(std::strtoul(word.c_str(), nullptr, 16)));
    return bytes;
}

// Runs one input line; empty or blank lines do nothing, and replies and errors go to standard
// error so that standard output carries only the device path.
void command(BaseSimulator &sim, const std::string &line)
{
    std::istringstream in(line);
    std::string verb;
    if (!(in >> verb))
        return;
    if (verb == "quit" || verb == "exit") {
        g_quit = true;
    } else if (verb == "key") {
        std::string who, letter;
        uint8_t id[3];
        if (in >> who >> letter && parseId(who, id) && letter.size() == 1)
            sim.pressKey(id, static_cast<char>(std::toupper(letter[0])));
        else
            std::cerr << "usage: key N|HEXID LETTER (an ID's 4th byte is the XOR of the others)\n";
    } else if (verb == "class") {
        // Starts at 0 so that class with a missing or non-numeric count silences the remotes.
        int n = 0;
        in >> n;
        sim.setClassSize(n);
    } else if (verb == "busy") {
        std::string on;
        in >> on;
        // Any word other than on, or no word at all, turns traffic off.
        sim.setTrafficHeard(on == "on");
    } else if (verb == "send") {
        sim.sendMessage(parseHex(in));
    } else if (verb == "raw") {
        sim.sendRaw(parseHex(in));
    } else if (verb == "state") {
        std::fprintf(stderr, "state %02X, frequency %s, fixed %s, welcome \"%s\", %zu keys sent\n",
                     sim.baseState(), sim.roomCode().c_str(), sim.fixedPair().c_str(),
                     sim.welcome().c_str(), sim.keysSent());
    } else {
        std::cerr << "unknown command: " << verb << " (help: basesim --help)\n";
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::string link;
    int classSize = 0;
    int window = 3000;
    int listen = 1000;
    bool busy = false;
    bool verbose = false;
    // An option that needs a value but comes last has hasValue false, falls to the unknown-option
    // branch and ends with status 2; numeric values go through atoi, so text that is not a number
    // gives 0.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-h" || arg == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--link" && hasValue) {
            link = argv[++i];
        } else if (arg == "--class" && hasValue) {
            classSize = std::atoi(argv[++i]);
        } else if (arg == "--window" && hasValue) {
            window = std::atoi(argv[++i]);
        } else if (arg == "--listen" && hasValue) {
            listen = std::atoi(argv[++i]);
        } else if (arg == "--busy") {
            busy = true;
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--quiet") {
            verbose = false;
        } else {
            std::fprintf(stderr, "basesim: unknown option %s\n%s", arg.c_str(), kHelp);
            return 2;
        }
    }

    // Every setting is applied before start, which opens the terminal and reports a failure
    // through error.
    BaseSimulator sim;
    if (verbose)
        sim.setLogger([](const std::string &text) { std::fprintf(stderr, "basesim: %s\n", text.c_str()); });
    sim.setClassSize(classSize);
    sim.setAnswerWindowMs(window);
    sim.setListenDurationMs(listen);
    sim.setTrafficHeard(busy);
    std::string error;
    if (!sim.start(link, &error)) {
        std::fprintf(stderr, "basesim: %s\n", error.c_str());
        return 1;
    }
    // The single line on standard output is the path to open, or the link if one was asked for; it
    // is flushed at once because the process keeps running and a script reads the line while it
    // waits.
    std::printf("%s\n", link.empty() ? sim.slavePath().c_str() : link.c_str());
    std::fflush(stdout);

    // The handlers turn SIGINT and SIGTERM into a normal end of the loop, so stop still runs.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    bool stdinOpen = true;
    std::string pending;
    while (!g_quit) {
        struct pollfd watch = {STDIN_FILENO, POLLIN, 0};
        // Waits at most 200 ms for input so g_quit is rechecked; a signal also makes poll return
        // early with an error. Once input is closed, the loop only sleeps and rechecks.
        if (!stdinOpen || poll(&watch, 1, 200) <= 0) {
            if (!stdinOpen)
                usleep(200 * 1000);
            continue;
        }
        char buffer[512];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        // Zero is the end of input and a negative value is a read error; both stop reading for
        // good.
        if (n <= 0) {
            // Without a terminal the simulator keeps running until a signal.
            stdinOpen = false;
            continue;
        }
        pending.append(buffer, static_cast<size_t>(n));
        // Runs each complete line and keeps any unfinished text for the next read, so a command
        // split across reads runs once its line end arrives.
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            command(sim, pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    // Reached only after quit, exit or a signal.
    sim.stop();
    return 0;
}
