#include "External/plinth/PAL_Process.h"

#include <stdlib.h>

namespace
{
    // Constant-initialised to null, so a handler installed by another static
    // initialiser is never cleared afterwards.
    PAL_AbortHandler s_AbortHandler = nullptr;
    void* s_AbortHandlerContext = nullptr;
}

extern "C" void PAL_Process_Abort(int32_t errorCode)
{
    (void)errorCode;
    abort();
}

extern "C" void ShimmableAbort(int32_t errorCode)
{
    if (s_AbortHandler == nullptr || !s_AbortHandler(errorCode, s_AbortHandlerContext))
        PAL_Process_Abort(errorCode);
}

extern "C" void PAL_Process_SetAbortHandler(PAL_AbortHandler handler, void* context)
{
    s_AbortHandler = handler;
    s_AbortHandlerContext = context;
}
