#pragma once
// Domains and the calling thread as the runtime knows them.

#include "Runtime/Mono/MonoTypes.h"

// The calling thread's current domain; null when it is not attached.
MonoDomain* scripting_domain_get();
MonoDomain* scripting_get_root_domain();
bool scripting_thread_is_attached();
// Returns the thread's managed thread object.
MonoThread* scripting_thread_attach(MonoDomain* domain);
// Null when the calling thread is not attached to the runtime.
MonoThread* scripting_thread_current();
