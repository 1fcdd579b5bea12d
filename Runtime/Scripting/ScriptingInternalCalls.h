#pragma once
// Registering internal calls (the native functions managed code calls by
// name, "Namespace.Class::Method") with observers that see every
// registration. Main thread only, no lock: observers are added during
// run-time initialisation, registrations happen while the runtime starts,
// and the observers are dropped at run-time clean-up.

typedef void (*ScriptingInternalCallObserver)(const char* name, const void* function);

// Appended without a duplicate test: an observer added twice runs twice.
void scripting_add_icall_registration_callback(ScriptingInternalCallObserver observer);
// Every observer in order of addition, then the runtime's registration, so
// an observer sees a call even if the runtime later rejects it. Before the
// runtime is bound only the observers see it.
void scripting_add_internal_call(const char* name, const void* function);
