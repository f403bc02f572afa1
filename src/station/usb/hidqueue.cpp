/*
 * A mutex-guarded, singly linked first-in-first-out list of event records with a one-shot wake
 * flag. hid_queue_put appends at the tail and signals the condition. hid_queue_get sleeps on that
 * condition until a record or a wake arrives, and hid_queue_wake lets another thread end that
 * sleep. Nodes come from the caller and are released with std::free, so they must be allocated
 * with the malloc family.
 */
#include "hidqueue.h"

#include <chrono>
#include <cstdlib>

// Resets the list and the wake flag under the queue's own lock; the mutex and condition already
// exist because they are constructed with the struct.
void hid_queue_create(HID_QUEUE *queue)
{
    std::lock_guard<std::mutex> lock(queue->mutex);
    queue->head = nullptr;
    queue->tail = nullptr;
    queue->woken = false;
}

void hid_queue_destroy(HID_QUEUE *queue)
{
    hid_queue_clear(queue);
}

void hid_queue_put(HID_QUEUE *queue, HID_NODE_STRUCT *node)
{
    node->next = nullptr;
    std::lock_guard<std::mutex> lock(queue->mutex);
    const bool wasEmpty = queue->head == nullptr;
    if (wasEmpty)
        queue->head = node;
    else
        queue->tail->next = node;
    queue->tail = node;
    // Notifying only when the list goes from empty to non-empty is enough: a waiter checks its
    // predicate under the lock, so it can only be asleep while head is null.
    if (wasEmpty)
        queue->condition.notify_all();
}

// The caller must hold queue->mutex. Tail is cleared with the last node so put's empty test on
// head and its tail append stay consistent.
static HID_NODE_STRUCT *takeHead(HID_QUEUE *queue)
{
    HID_NODE_STRUCT *node = queue->head;
    if (!node)
        return nullptr;
    queue->head = node->next;
    if (!queue->head)
        queue->tail = nullptr;
    node->next = nullptr;
    return node;
}

HID_NODE_STRUCT *hid_queue_get(HID_QUEUE *queue, uint32_t timeout_ms, bool *woken)
{
    std::unique_lock<std::mutex> lock(queue->mutex);
    const auto ready = [queue] { return queue->head != nullptr || queue->woken; };
    if (timeout_ms == HID_QUEUE_WAIT_FOREVER)
        queue->condition.wait(lock, ready);
    else if (timeout_ms != 0)
        queue->condition.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready);
    // A wake is consumed by exactly one get, because the flag is cleared here.
    if (queue->woken) {
        queue->woken = false;
        if (woken)
            *woken = true;
        // With timeout 0 a pending wake is still reported through *woken, but the head is taken
        // anyway, so polling never skips a record.
        if (timeout_ms != 0)
            return nullptr;
    }
    return takeHead(queue);
}

void hid_queue_wake(HID_QUEUE *queue)
{
    std::lock_guard<std::mutex> lock(queue->mutex);
    queue->woken = true;
    queue->condition.notify_all();
}

bool hid_queue_empty(HID_QUEUE *queue)
{
    std::lock_guard<std::mutex> lock(queue->mutex);
    return queue->head == nullptr;
}

size_t hid_queue_clear(HID_QUEUE *queue)
{
    std::lock_guard<std::mutex> lock(queue->mutex);
    size_t count = 0;
    // takeHead runs under the lock already held here; destroy relies on this loop to release every
    // node.
    while (HID_NODE_STRUCT *node = takeHead(queue)) {
        std::free(node);
        ++count;
    }
    return count;
}

void hid_queue_clear_wake(HID_QUEUE *queue)
{
    std::lock_guard<std::mutex> lock(queue->mutex);
    queue->woken = false;
}
