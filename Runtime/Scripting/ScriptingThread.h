#pragma once
// The calling thread as the runtime knows it.

#include "Runtime/Mono/MonoTypes.h"

// Null when the calling thread is not attached to the runtime.
MonoThread* scripting_thread_current();
