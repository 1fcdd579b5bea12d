#pragma once
// The pauses that let a developer attach a debugger before the engine goes
// on: a desktop dialog, shown when "OZMAR_GIVE_CHANCE_TO_ATTACH_DEBUGGER" is
// set or the boot key asks for it, at most once per process each. The
// managed debugger agent's options.

#include "Runtime/Core/Containers/String.h"

// Native pause: boot key "wait-for-native-debugger".
void GiveDebuggerChanceToAttachIfRequired();
// Managed pause: boot key "wait-for-managed-debugger"; the player connection
// is served while the dialog is open.
void GiveManagedDebuggerChanceToAttachIfRequired();

// The debugger-agent option for the runtime, empty while the agent stays
// off: "MONO_ARGUMENTS" when set and not empty; otherwise the agent listens
// on port 56000 + the connection's identifier modulo 1000 when the player
// connection (initialised here with the data folder and `flag`) allows
// debugging: on 127.0.0.1, or on every interface (with a warning) when the
// boot key "managed-debugger-listen-any" is set.
core::string GetMonoDebuggerAgentOptions(bool flag);
