#include "Runtime/Utilities/vector_utility.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"

#include <stdio.h>

namespace vector_utility_detail
{
    bool CanAllocateElements(size_t count, size_t elementSize, size_t alignment, size_t maxCount, const MemLabelId& label)
    {
        if (count <= maxCount && (elementSize == 0 || count <= SIZE_MAX / elementSize))
        {
            // A trial block that may come back null: the vector's own
            // allocation could not, it would end the process instead.
            void* const trial = malloc_internal(count * elementSize, alignment, label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
            if (trial != nullptr)
            {
                free_alloc_internal(trial, label);
                return true;
            }
        }

        char message[192];
        snprintf(message, sizeof(message), "Cannot resize a list to %zu elements of %zu bytes: not enough memory. The data is probably corrupt.",
            count, elementSize);
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
        return false;
    }
}
