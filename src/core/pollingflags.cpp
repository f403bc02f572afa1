/*
 * Defines both shared polling flags, each false until set.
 */
#include "core/pollingflags.h"

std::atomic<bool> bGlobalPollingOn{false};
std::atomic<bool> bGlobalCollectNimboVoteSuccess{false};
