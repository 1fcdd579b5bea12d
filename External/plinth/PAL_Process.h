#pragma once
// Ending the process, and the abort shim that lets a host intercept fatal
// platform failures.

#include <stdint.h>

extern "C" {

// Error codes passed to the abort shim.
enum
{
    kPAL_AbortTLSAllocFailed = 0x1000001,
};

// Returns true when it handled the failure, so the process goes on.
typedef bool (*PAL_AbortHandler)(int32_t errorCode, void* context);

// Ends the process with abort().
void PAL_Process_Abort(int32_t errorCode);

// Calls the installed handler; without one, or when it returns false, ends
// the process.
void ShimmableAbort(int32_t errorCode);

// Installs the handler (null removes it) and its context.
void PAL_Process_SetAbortHandler(PAL_AbortHandler handler, void* context);

}
