#pragma once
// The text of a managed exception for its log record: message and raw trace
// from the engine's managed extractor, the trace cut down to the game's
// frames and the script location taken from it.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"

#include <stdint.h>

struct StackTraceInfo
{
    StackTraceInfo()
        : message(kMemString)
        , strippedStackTrace(kMemString)
        , stackTrace(kMemString)
        , file(kMemString)
    {
    }

    core::string message;
    core::string strippedStackTrace; // post-processed; empty without a trace
    core::string stackTrace; // raw; empty without a trace
    core::string file; // script path of the innermost frame with a location
    int32_t line = -1;
    int32_t column = -1; // always -1
};

// Fills info. When the extractor itself throws, info is left as it was and
// one error names both exceptions' classes. Without a runtime manager, or
// without the extractor, the message and traces are empty.
void scripting_stack_trace_info_for(ScriptingExceptionPtr exception, StackTraceInfo& info);
