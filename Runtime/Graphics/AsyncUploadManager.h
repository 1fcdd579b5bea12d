#pragma once
// AsyncUploadManager: the asynchronous texture and mesh uploads, which
// loaders wait for before they integrate an object. No asset type uploads
// asynchronously yet, so no object has a pending upload and every fence
// handed out is the empty one, which counts as completed.

#include <stdint.h>

class Object;

struct AsyncFence
{
    uint32_t fence = 0; // 0: no upload
    bool IsValid() const { return fence != 0; }
};

class AsyncUploadManager
{
public:
    // The fence of the object's pending upload; the empty fence for none.
    static AsyncFence GetAsyncFence(const Object& object);
    static bool HasCompleted(const AsyncFence& fence);
    // Advances the pending uploads by one time slice.
    static void TimeSlicedUpdate();
};
