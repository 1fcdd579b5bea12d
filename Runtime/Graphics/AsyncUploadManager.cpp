#include "Runtime/Graphics/AsyncUploadManager.h"

AsyncFence AsyncUploadManager::GetAsyncFence(const Object&)
{
    return AsyncFence();
}

bool AsyncUploadManager::HasCompleted(const AsyncFence&)
{
    return true; // nothing uploads yet, so nothing is pending
}

void AsyncUploadManager::TimeSlicedUpdate()
{
}
