#pragma once
// Test support only: what the persistent manager's tests over real files
// share.

#include "Runtime/File/AsyncReadManager.h"

// The file cacher under every opened file reads through the read thread.
struct AsyncReadScope
{
    AsyncReadScope() : owns(GetAsyncReadManager() == nullptr) { InitializeAsyncReadManager(); }
    ~AsyncReadScope()
    {
        if (owns)
            CleanupAsyncReadManager();
    }
    bool owns;
};
