#include "Runtime/Serialize/TransferUtility.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeCache.h"
#include "Runtime/Serialize/TypeTreeQueries.h"

void WriteObjectToVector(const Object& object, dynamic_array<uint8_t>& data, TransferInstructionFlags flags)
{
    data.clear_dealloc();
    MemoryCacheWriter memoryCache(data);
    StreamedBinaryWrite writer;
    CachedWriter& cache = writer.Init(flags, BuildTargetSelection::NoTarget());
    cache.InitWrite(memoryCache);
    // Writing leaves the object as it is.
    const_cast<Object&>(object).VirtualRedirectTransfer(writer);
    const size_t position = cache.GetPosition();
    if (!cache.CompleteWriting() || position != data.size())
        DebugStringToFile("Error while writing serialized data.", __FILE__, __LINE__, -1, kError, object.GetInstanceID());
}

void ReadObjectFromVector(Object& object, const dynamic_array<uint8_t>& data, TransferInstructionFlags flags)
{
    // The memory cache only reads the array.
    MemoryCacheReader memoryCache(const_cast<dynamic_array<uint8_t>&>(data));
    StreamedBinaryRead reader;
    reader.SetMemLabel(object.GetMemoryLabel());
    CachedReader& cache = reader.Init(flags);
    cache.InitRead(memoryCache, 0, data.size());
    object.VirtualRedirectTransfer(reader);
    const bool outOfBounds = cache.IsOutOfBounds();
    if (cache.End() > data.size() || outOfBounds)
        DebugStringToFile("Error while reading serialized data.", __FILE__, __LINE__, -1, kError, object.GetInstanceID());
}

void CompletedReadObjectFromVector(Object& object)
{
    object.CheckConsistency();
    object.AwakeFromLoad(kDefaultAwakeFromLoad);
}

namespace
{
    const TransferInstructionFlags kCopySerializedFlags = TransferInstructionFlags(0x4000);

    void ReportTypeMismatch(const Object& destination)
    {
        DebugStringToFile("Source and Destination Types do not match", __FILE__, __LINE__, -1, kError, destination.GetInstanceID());
    }

    // Script objects carry their own layout: both trees must stream alike.
    bool HaveCompatibleObjectTypeTrees(const Object& source, const Object& destination)
    {
        TypeTree sourceTree(kMemTypeTree, false);
        TypeTree destinationTree(kMemTypeTree, false);
        // A tree that may not be cached still comes back filled.
        TypeTreeCache::GetTypeTree(&source, kCopySerializedFlags, sourceTree);
        TypeTreeCache::GetTypeTree(&destination, kCopySerializedFlags, destinationTree);
        return TypeTreeQueries::IsStreamedBinaryCompatible(sourceTree.Root(), destinationTree.Root());
    }

    // Collects the strongly referenced objects of one walk; each one newly
    // added is queued for its own walk.
    class IDCollectorFunctor : public GenerateIDFunctor
    {
    public:
        IDCollectorFunctor(std::set<int>& collected, dynamic_array<Object*>& found)
            : m_Collected(collected)
            , m_Found(found)
        {
        }

        int GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags) override
        {
            if ((metaFlags & kStrongPPtrMask) == 0 || instanceID == 0 || m_Collected.count(instanceID) != 0)
                return instanceID;
            Object* target = PPtr<Object>(instanceID);
            if (target != nullptr && m_Collected.insert(instanceID).second)
                m_Found.push_back(target);
            return instanceID;
        }

    private:
        std::set<int>& m_Collected;
        dynamic_array<Object*>& m_Found;
    };
}

void CopySerialized(const Object& source, Object& destination)
{
    if (source.GetType() != destination.GetType())
    {
        ReportTypeMismatch(destination);
        return;
    }
    if (source.GetNeedsPerObjectTypeTree() && !HaveCompatibleObjectTypeTrees(source, destination))
    {
        ReportTypeMismatch(destination);
        return;
    }
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    WriteObjectToVector(source, buffer, kCopySerializedFlags);
    ReadObjectFromVector(destination, buffer, kCopySerializedFlags);
    CompletedReadObjectFromVector(destination);
}

void CollectPPtrs(const Object& object, std::set<int>& collected)
{
    const int instanceID = object.GetInstanceID();
    Object* root = PPtr<Object>(instanceID);
    if (root == nullptr || !collected.insert(instanceID).second)
        return;

    // Depth first: the objects one walk finds are walked in the order they
    // were met, before anything found earlier by an outer walk.
    dynamic_array<Object*> pending(kMemTempAlloc);
    dynamic_array<Object*> found(kMemTempAlloc);
    IDCollectorFunctor functor(collected, found);
    pending.push_back(root);
    while (!pending.empty())
    {
        Object* current = pending.back();
        pending.resize_uninitialized(pending.size() - 1);
        found.resize_uninitialized(0);
        RemapPPtrTransfer transfer(kNoTransferInstructionFlags, false);
        transfer.SetGenerateIDFunctor(&functor);
        current->VirtualRedirectTransfer(transfer);
        for (size_t i = found.size(); i > 0; --i)
            pending.push_back(found[i - 1]);
    }
}
