#include "Runtime/Allocator/AllocationHeader.h"

#include "Runtime/Logging/LogAssert.h"

namespace AllocationHeaderDetail
{
    void ReportHeaderError(const char* message)
    {
        DebugStringToFile(message, "./Runtime/Allocator/AllocationHeader", __LINE__, -1, kError);
    }
}
