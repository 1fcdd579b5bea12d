// The tag manager read from outside data, as the global managers file gives
// it. The first byte picks the reader: bit 0 clear, the streamed reader over
// the rest; set, the type-tree reader, against the tree the code generates
// (bit 1 clear) or against a tree in the input (bit 1 set: its 32-bit length,
// then the tree in the binary form of format version 20), then the object's
// bytes. Whatever the bytes say, the built-in entries and the default sorting
// layer survive, and nothing holds more entries than the input has bytes.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeIO.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"

#include <stdlib.h>
#include <string.h>

namespace
{
    struct ManagerOf
    {
        TagManager& manager;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { manager.VirtualRedirectTransfer(transfer); }
    };

    void ReadStreamed(TagManager& manager, dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead reader;
        reader.Init(kNoTransferInstructionFlags).InitRead(source, 0, bytes.size());
        manager.VirtualRedirectTransfer(reader);
        reader.GetCachedReader().End();
    }

    void ReadWithTree(TagManager& manager, const TypeTree& tree, dynamic_array<uint8_t>& bytes, bool swap)
    {
        MemoryCacheReader source(bytes);
        SafeBinaryRead reader;
        reader.Init(tree.Root(), 0, int64_t(bytes.size()), swap ? kSwapEndianess : kNoTransferInstructionFlags, kMemDefault)
            .InitRead(source, 0, bytes.size());
        manager.VirtualRedirectTransfer(reader);
        reader.GetCachedReader().End();
        FuzzCheck(reader.GetCurrentStackInfo() == nullptr, "a level left open");
    }

    void CheckManager(const TagManager& manager, size_t inputSize)
    {
        FuzzCheck(manager.StringToTag(core::string("Untagged")) == 0, "the built-in tags survive");
        FuzzCheck(manager.TagToString(5) == "MainCamera", "the built-in tag names survive");
        FuzzCheck(manager.LayerToString(4) == "Water", "the built-in layers survive");
        FuzzCheck(manager.GetSortingLayerCount() >= 1, "a sorting layer remains");
        FuzzCheck(size_t(manager.GetSortingLayerCount()) <= inputSize + 1, "no more sorting layers than bytes");
        FuzzCheck(manager.GetTags().size() <= inputSize + 7, "no more tags than bytes");
        const int defaultIndex = manager.GetDefaultSortingLayerIndex();
        FuzzCheck(defaultIndex >= 0 && defaultIndex < manager.GetSortingLayerCount(), "the default index in range");
        FuzzCheck(manager.GetSortingLayerUniqueID(defaultIndex) == 0, "the default layer has identifier 0");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureClassesStarted();
    FuzzInput input(data, size);
    const uint8_t mode = input.TakeByte();
    const bool typeTree = (mode & 1) != 0;
    const bool storedTree = (mode & 2) != 0;
    const bool swap = (mode & 4) != 0;

    TypeTree tree(kMemTypeTree, false);
    TagManager* manager = CreateObjectFromCode<TagManager>();
    if (typeTree && storedTree)
    {
        const uint32_t treeLength = input.TakeUInt32();
        if (treeLength > input.RestSize())
        {
            DestroySingleObject(manager);
            return 0;
        }
        FuzzBuffer treeBytes(treeLength == 0 ? 1 : treeLength);
        memcpy(treeBytes.data(), input.Rest(), treeLength);
        const uint8_t* cursor = treeBytes.data();
        const bool treeRead = TypeTreeIO::ReadTypeTree(tree, cursor, treeBytes.data() + treeLength, 20, swap) && !tree.IsEmpty();
        input = FuzzInput(input.Rest() + treeLength, input.RestSize() - treeLength);
        if (!treeRead)
        {
            DestroySingleObject(manager);
            return 0;
        }
    }
    else if (typeTree)
    {
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, manager, int(sizeof(TagManager)));
        manager->VirtualRedirectTransfer(transfer);
    }

    // Exactly the object's size, so a read past its end is seen.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(input.Rest(), input.Rest() + input.RestSize());
    if (typeTree)
        ReadWithTree(*manager, tree, bytes, swap);
    else
        ReadStreamed(*manager, bytes);
    CheckManager(*manager, bytes.size());

    // What was read writes and reads back to the same sorting layers.
    const int sortingLayers = manager->GetSortingLayerCount();
    ManagerOf of { *manager };
    dynamic_array<uint8_t> written(kMemTempAlloc);
    WriteTypeToVector(of, &written);
    ReadStreamed(*manager, written);
    CheckManager(*manager, written.size());
    FuzzCheck(manager->GetSortingLayerCount() == sortingLayers, "the sorting layers read back");

    DestroySingleObject(manager);
    return 0;
}
