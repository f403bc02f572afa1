#pragma once

#include "station/stationlib/tallyostation.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

// One event record waiting for the device reader.
struct HID_NODE_STRUCT
{
    HID_NODE_STRUCT *next;
    TallyoEventData event;
};

// The records the station library's input thread hands over, oldest first.
struct HID_QUEUE
{
    std::mutex mutex;
    std::condition_variable condition;
    HID_NODE_STRUCT *head = nullptr;
    HID_NODE_STRUCT *tail = nullptr;
    // Set by hid_queue_wake: the next wait ends without a record.
    bool woken = false;
};

constexpr uint32_t HID_QUEUE_WAIT_FOREVER = 0xFFFFFFFFu;

void hid_queue_create(HID_QUEUE *queue);
// Frees every record still queued.
void hid_queue_destroy(HID_QUEUE *queue);
void hid_queue_put(HID_QUEUE *queue, HID_NODE_STRUCT *node);
// 0: the head or null at once; HID_QUEUE_WAIT_FOREVER: waits for a record;
// otherwise waits at most timeout_ms. A wake ends the wait early with null
// and sets *woken when given. The caller frees the node.
HID_NODE_STRUCT *hid_queue_get(HID_QUEUE *queue, uint32_t timeout_ms, bool *woken = nullptr);
// Ends the current (or next) wait of hid_queue_get at once, so a reader
// sleeping on an idle queue notices closing and stopping without polling.
void hid_queue_wake(HID_QUEUE *queue);
// Withdraws a wake nobody has taken yet.
void hid_queue_clear_wake(HID_QUEUE *queue);
bool hid_queue_empty(HID_QUEUE *queue);
// Drops every queued record; returns how many there were.
size_t hid_queue_clear(HID_QUEUE *queue);
