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
};

constexpr uint32_t HID_QUEUE_WAIT_FOREVER = 0xFFFFFFFFu;

void hid_queue_create(HID_QUEUE *queue);
// Frees every record still queued.
void hid_queue_destroy(HID_QUEUE *queue);
void hid_queue_put(HID_QUEUE *queue, HID_NODE_STRUCT *node);
// 0: the head or null at once; HID_QUEUE_WAIT_FOREVER: waits for a record;
// otherwise waits at most timeout_ms. The caller frees the node.
HID_NODE_STRUCT *hid_queue_get(HID_QUEUE *queue, uint32_t timeout_ms);
bool hid_queue_empty(HID_QUEUE *queue);
// Drops every queued record; returns how many there were.
size_t hid_queue_clear(HID_QUEUE *queue);
