// A Resources catalogue read from outside data. The first byte picks the
// reader: bit 0 clear the streamed reader, set the type-tree-driven reader
// against the manager's current tree; the rest is the manager's bytes, in a
// block of exactly their size. Whatever the bytes say, no container holds
// more elements than there are bytes, and the dependency walks end.

#include "Runtime/Misc/ResourceManagerTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"

#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    FuzzInput input(data, size);
    const bool withTypeTree = (input.TakeByte() & 1) != 0;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(input.Rest(), input.Rest() + input.RestSize());

    ResourceManager* manager = ResourceManagerTestSupport::NewResourceManager();
    if (manager == nullptr)
        return 0;
    if (withTypeTree)
        ResourceManagerTestSupport::ReadWithTypeTree(*manager, bytes);
    else
        ReadObjectFromVector(*manager, bytes, kNoTransferInstructionFlags);

    const ResourceManager::Range all = manager->GetAll();
    const size_t entries = size_t(std::distance(all.first, all.second));
    FuzzCheck(entries <= bytes.size(), "more entries than the manager has bytes");
    const dynamic_array<ResourceManager::Dependency>& records = manager->GetDependentAssets();
    FuzzCheck(records.size() <= bytes.size(), "more dependency records than the manager has bytes");
    size_t references = 0;
    for (size_t i = 0; i < records.size(); ++i)
    {
        FuzzCheck(i == 0 || records[i - 1].m_Object.GetInstanceID() <= records[i].m_Object.GetInstanceID(), "records out of order");
        references += records[i].m_Dependencies.size() + 1;
    }
    FuzzCheck(references <= bytes.size(), "more references than the manager has bytes");
    for (ResourceManager::Range::first_type it = all.first; it != all.second; ++it)
    {
        dynamic_array<int> closure(kMemTempAlloc);
        manager->FindDependencies(it->second.GetInstanceID(), closure);
        FuzzCheck(closure.size() <= references + 1, "a closure larger than the records");
    }
    DestroySingleObject(manager);
    return 0;
}
