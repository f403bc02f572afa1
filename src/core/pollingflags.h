#pragma once

#include <atomic>

// Read by the cloud base's connection supervisor: while a poll runs it judges
// the connection by whether answer collection succeeds instead of by its own
// check. Written on the main thread by the polling state.
extern std::atomic<bool> bGlobalPollingOn;
extern std::atomic<bool> bGlobalCollectNimboVoteSuccess;
