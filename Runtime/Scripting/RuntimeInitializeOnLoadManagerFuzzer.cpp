// The run-on-load manager's stored form read by the streamed reader from
// outside data, as "globalgamemanagers" gives it. Whatever the bytes say, no
// list of names or orders holds more entries than the input has 4-byte words
// and no list of records more than it has bytes (a record has no fixed
// streamed size the reader's count check could use), running every
// load type (no runtime: every class lookup misses) touches no record
// outside its array, and the manager writes and reads back alike.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Scripting/RuntimeInitializeOnLoadManagerTestSupport.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"

#include <stdlib.h>

#include <algorithm>

namespace
{
    size_t LongestRecordList(const RuntimeInitializeOnLoadManager& manager)
    {
        return std::max(manager.GetClassInfos().size(), manager.GetClassMethodInfos().size());
    }

    size_t LongestWordList(const RuntimeInitializeOnLoadManager& manager)
    {
        size_t longest = manager.GetAssemblyNames().size();
        longest = std::max(longest, manager.GetNamespaceNames().size());
        for (int type = 0; type < 5; ++type)
        {
            longest = std::max(longest, manager.GetExecutionOrders(RuntimeInitializeLoadType(type), true)->size());
            longest = std::max(longest, manager.GetExecutionOrders(RuntimeInitializeLoadType(type), false)->size());
        }
        return longest;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    FuzzInput input(data, size);

    // Exactly the object's size, so a read past its end is seen.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(input.Rest(), input.Rest() + input.RestSize());
    RuntimeInitializeOnLoadManager* manager = RuntimeInitializeOnLoadTesting::NewManager();
    RuntimeInitializeOnLoadTesting::ReadStreamed(*manager, bytes);
    FuzzCheck(LongestWordList(*manager) <= bytes.size() / 4, "no list of names or orders longer than the 4-byte words");
    FuzzCheck(LongestRecordList(*manager) <= bytes.size(), "no list of records longer than the bytes");

    for (int type = 0; type < 6; ++type)
        manager->ExecuteInitializeOnLoad(RuntimeInitializeLoadType(type));

    StreamedBinaryTestSupport::ObjectAsValue<RuntimeInitializeOnLoadManager> of { *manager };
    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteTypeToVector(of, &written);
    RuntimeInitializeOnLoadManager* copy = RuntimeInitializeOnLoadTesting::NewManager();
    RuntimeInitializeOnLoadTesting::ReadStreamed(*copy, written);
    FuzzCheck(copy->GetClassInfos().size() == manager->GetClassInfos().size(), "the class records read back");
    FuzzCheck(copy->GetClassMethodInfos().size() == manager->GetClassMethodInfos().size(), "the method records read back");
    FuzzCheck(LongestWordList(*copy) == LongestWordList(*manager), "the lists read back");

    DestroySingleObject(copy);
    DestroySingleObject(manager);
    return 0;
}
