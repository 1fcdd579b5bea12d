#include "Runtime/Serialize/TransferFunctions/SerializeTraitsOffsetPtr.h"

#include "Runtime/Logging/LogAssert.h"

namespace offset_ptr_transfer_detail
{
    void ReportMissingAllocator()
    {
        DebugStringToFile("Blob data was transferred without an allocator for its targets: install the owner's allocator as the transfer's user data first",
            __FILE__, __LINE__, -1, kError);
    }
}
