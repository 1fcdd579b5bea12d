// The answer while no managed runtime is part of the player: no address lies
// in generated code. The scripting runtime bridge replaces this file.
#include "Runtime/Diagnostics/ManagedStackFrame.h"

bool TryGetManagedStackFrameDetails(void* address, ManagedStackFrame& frame)
{
    (void)address;
    (void)frame;
    return false;
}

bool TryGetManagedMethodFullNameForCrash(void* address, char* buffer, size_t size)
{
    (void)address;
    (void)buffer;
    (void)size;
    return false;
}
