#pragma once
// What the scripting runtime tells about an address in code it generated.

#include "Runtime/Core/Containers/String.h"

#include <stddef.h>
#include <stdint.h>

struct ManagedStackFrame
{
    int32_t lineNumber = 0; // untouched without debug information
    core::string sourceFile; // untouched without debug information
    core::string methodName; // short name
    core::string fullMethodName; // with its parameter types
    core::string assemblyName; // the image holding the method's class
};

// Fills the frame and returns true when the managed runtime is loaded and the
// address lies in code that it generated; otherwise leaves it alone.
bool TryGetManagedStackFrameDetails(void* address, ManagedStackFrame& frame);

// The full method name for an address in code that the managed runtime
// generated, written terminated into buffer (cut to size), without allocating
// or locking: the crash printer asks from a signal handler. False when the
// address lies elsewhere.
bool TryGetManagedMethodFullNameForCrash(void* address, char* buffer, size_t size);
