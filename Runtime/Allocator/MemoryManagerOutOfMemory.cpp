// The report of an allocation the system could not serve: the request and,
// where a buffer can still be had, every allocator's figures.

#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"

#include <stdio.h>
#include <string.h>

void MemoryManager::OutOfMemoryError(size_t size, size_t alignment, const MemLabelId& label, int line, const char* file)
{
    const size_t kLargeBufferSize = 32768;
    char smallBuffer[512];
    char* largeBuffer = static_cast<char*>(malloc_internal(kLargeBufferSize, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    char* buffer = largeBuffer != nullptr ? largeBuffer : smallBuffer;
    const size_t bufferSize = largeBuffer != nullptr ? kLargeBufferSize : sizeof(smallBuffer);

    const int written = snprintf(buffer, bufferSize,
        "Could not allocate memory: System out of memory!\nTrying to allocate: %zuB with %zu alignment. MemoryLabel: %s\nAllocation happened at: Line:%d in %s\n",
        size, alignment, GetMemcatName(label), line, file != nullptr ? file : "");
    if (written < 0 || size_t(written) >= bufferSize)
    {
        static const char kShortReport[] = "Could not allocate memory: System out of memory!\n";
        printf_console("%s", kShortReport);
        DebugStringToFile(kShortReport, __FILE__, __LINE__, -1, kError | kFatal | kCriticalError);
    }
    else
    {
        size_t used = size_t(written);
        if (largeBuffer != nullptr && bufferSize - used > 16)
        {
            used += size_t(snprintf(buffer + used, bufferSize - used, "Memory overview\n\n"));
            // Every custom slot is visited: a used slot may lie beyond the
            // count of used slots.
            const int count = m_NumAllocators + kMaxCustomAllocators;
            for (int index = 0; index < count; ++index)
            {
                BaseAllocator* allocator = GetAllocatorAtIndex(index);
                if (allocator == nullptr)
                    continue;
                char allocatorLine[256];
                const int lineLength = snprintf(allocatorLine, sizeof(allocatorLine), "[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n",
                    allocator->GetName(), allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(), allocator->GetReservedMemorySize());
                if (lineLength < 0 || size_t(lineLength) >= sizeof(allocatorLine))
                    continue;
                if (size_t(lineLength) >= bufferSize - used)
                    break;
                memcpy(buffer + used, allocatorLine, size_t(lineLength) + 1);
                used += size_t(lineLength);
            }
        }
        printf_console("%s", buffer);
        DebugStringToFile(buffer, __FILE__, __LINE__, -1, kError | kFatal | kCriticalError);
    }

    if (largeBuffer != nullptr)
        free_alloc_internal(largeBuffer, kMemTempAlloc);
}
