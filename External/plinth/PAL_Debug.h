#pragma once
// Debugger detection.

extern "C" {

// Whether a tracer (debugger) is attached to the process. The answer is cached
// for one second, so calling it after every failed check stays cheap.
bool PAL_Debug_IsDebuggerAttached();

}
