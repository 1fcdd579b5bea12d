#pragma once
// The pauses that let a developer attach a debugger before the engine goes
// on: a desktop dialog, shown when "OZMAR_GIVE_CHANCE_TO_ATTACH_DEBUGGER" is
// set or the boot key asks for it, at most once per process each.

// Native pause: boot key "wait-for-native-debugger".
void GiveDebuggerChanceToAttachIfRequired();
// Managed pause: boot key "wait-for-managed-debugger"; the player connection
// is served while the dialog is open.
void GiveManagedDebuggerChanceToAttachIfRequired();
