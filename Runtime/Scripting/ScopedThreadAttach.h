#pragma once
// The way for worker threads (audio callbacks, stream files, jobs, the
// preload thread) to enter managed code: a managed temporary-memory scope,
// and the thread attached to the runtime unless it is the main thread or
// attached already. The thread is never detached: it stays attached for its
// lifetime, so a later scope on it attaches nothing.

#include "Runtime/Mono/MonoTypes.h"
#include "Runtime/Scripting/ManagedTempMemScope.h"

class ScopedThreadAttach
{
public:
    explicit ScopedThreadAttach(MonoDomain* domain);
    ~ScopedThreadAttach() = default;

    ScopedThreadAttach(const ScopedThreadAttach&) = delete;
    ScopedThreadAttach& operator=(const ScopedThreadAttach&) = delete;

private:
    ManagedTempMemScope m_TempMemScope;
};
