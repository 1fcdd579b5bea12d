#pragma once
// The process-wide asynchronous read manager and the entry points the
// loaders use. Between InitializeAsyncReadManager and
// CleanupAsyncReadManager its thread "Loading.AsyncRead" serves the
// requests; outside that window a request fails at once.

#include "Runtime/Core/Containers/StringFwd.h"

struct AsyncReadCommand;
class AsyncReadManagerThreaded;

void InitializeAsyncReadManager();
void CleanupAsyncReadManager();
// Null outside the window above.
AsyncReadManagerThreaded* GetAsyncReadManager();

// The completion callback runs on the read thread.
void AsyncReadRequest(AsyncReadCommand* command);
// Reads on the calling thread; status 0 or 2, then the callback if set.
void SyncReadRequest(AsyncReadCommand* command);

// Close the manager's cached handles, so that the files may be changed,
// deleted or their file system unmounted.
void AsyncReadForceCloseFile(const core::string& path);
void AsyncReadForceCloseAllFiles();
