#pragma once
// Work that any thread hands to the main thread for the end of the current
// or of the next frame. The player loop drains the current queue once per
// frame ("PostLateUpdate.TriggerEndOfFrameCallbacks"); a drain runs every
// callback of the current queue, then makes the other queue current.

#include "Runtime/Threads/AtomicQueue.h"

#include <atomic>

class EndOfFrameCallback
{
public:
    // Called once, on the main thread. The queue forgets the callback
    // afterwards: a heap-allocated callback disposes of itself here.
    virtual void operator()() = 0;
    virtual ~EndOfFrameCallback() {}
};

class EndOfFrameCallbacks
{
public:
    // Any thread. With nextFrame the callback waits for one more drain.
    static void Enqueue(EndOfFrameCallback* callback, bool nextFrame);
    // Main thread. Callbacks that enqueue onto the current queue while it
    // drains run in the same drain.
    static void DequeAll();

    EndOfFrameCallbacks();
    // Drains twice, so both queues are empty and everything queued has run.
    ~EndOfFrameCallbacks();

    EndOfFrameCallbacks(const EndOfFrameCallbacks&) = delete;
    EndOfFrameCallbacks& operator=(const EndOfFrameCallbacks&) = delete;

private:
    friend struct EndOfFrameCallbacksTestAccess;

    void EnqueueImpl(EndOfFrameCallback* callback, bool nextFrame);
    void DequeAllImpl();

    // Producers read it without a lock: one racing with the flip lands in
    // either queue, which at worst delays its callback by a frame.
    std::atomic<int> m_CurrentQueue;
    AtomicQueue* m_Queues[2];
};
