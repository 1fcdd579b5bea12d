// The tag manager's stored form: the user tags, the 32 layer names and the
// sorting layers, each field padded to 4 bytes by its container. Reads start
// from the built-in entries, repair a missing default sorting layer, and
// fall back to the built-in entries alone when the data was cut short.

#include "Runtime/BaseClasses/TagManager.h"

#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

#include <stdio.h>

template<typename TransferFunction>
void SortingLayerEntry::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(uniqueID);
    transfer.Align();
}

// A sorting layer is also written and read on its own (outside the manager);
// an optimised build may inline every use here and emit no copy of its own.
template void SortingLayerEntry::Transfer(StreamedBinaryWrite&);
template void SortingLayerEntry::Transfer(StreamedBinaryRead&);

template<typename TransferFunction>
void TagManager::TransferTags(TransferFunction& transfer)
{
    dynamic_array<core::string> tags(kMemTempAlloc);
    if (!transfer.IsReading())
    {
        // An emptied tag keeps its number while the manager runs; a file gets
        // the remaining tags renumbered from the first user tag.
        const bool intoFile = transfer.HasFlag(kReadWriteFromSerializedFile);
        for (NamesByNumber::const_iterator it = m_TagToString->lower_bound(kFirstUserTag); it != m_TagToString->end() && it->first <= kLastUserTag; ++it)
        {
            if (!(intoFile && it->second.empty()))
                tags.push_back(it->second);
        }
    }
    transfer.Transfer(tags, "tags");
    if (transfer.IsReading() && transfer.DidReadLastProperty())
        RegisterStoredTags(tags);
}

template<typename TransferFunction>
void TagManager::TransferLayers(TransferFunction& transfer)
{
    dynamic_array<core::string> layers(kMemTempAlloc);
    layers.assign(m_LayerNames, m_LayerNames + kLayerCount);
    transfer.Transfer(layers, "layers");
    if (transfer.IsReading() && transfer.DidReadLastProperty())
        RegisterStoredUserLayers(layers);
}

void TagManager::TransferLayers(SafeBinaryRead& transfer)
{
    if (!transfer.IsOldVersion(1))
    {
        TransferLayers<SafeBinaryRead>(transfer);
        return;
    }
    // The first stored form: one string field per layer.
    for (int layer = 0; layer < kLayerCount; ++layer)
    {
        char fieldName[64];
        snprintf(fieldName, sizeof(fieldName), layer < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", layer);
        core::string name(kMemTempAlloc);
        transfer.Transfer(name, fieldName);
        if (layer >= kFirstUserLayer && transfer.DidReadLastProperty())
            RegisterLayer(uint32_t(layer), name);
    }
}

namespace
{
    // Whether the read ran out of its object's bytes: what it read is not
    // the stored manager.
    template<typename TransferFunction>
    bool ReadWentOutOfBounds(TransferFunction&)
    {
        return false;
    }
    bool ReadWentOutOfBounds(StreamedBinaryRead& transfer)
    {
        return transfer.GetCachedReader().IsOutOfBounds();
    }
    bool ReadWentOutOfBounds(SafeBinaryRead& transfer)
    {
        return transfer.GetCachedReader().IsOutOfBounds();
    }
}

template<typename TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializeVersion);
    // Nothing here refers to another object.
    if (transfer.IsRemapPPtrTransfer())
        return;
    if (transfer.IsReading())
        RegisterDefaultTagsAndLayerMasks();
    TransferTags(transfer);
    TransferLayers(transfer);
    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    if (transfer.IsReading())
    {
        // Corrupt data leaves the built-in entries alone, not half a manager.
        if (ReadWentOutOfBounds(transfer))
            RegisterDefaultTagsAndLayerMasks();
        AddDefaultLayerIfNeeded();
        FindDefaultLayerIndex();
    }
}

IMPLEMENT_OBJECT_SERIALIZE(TagManager)
