#pragma once
// TagManager: the project-wide names of three small sets of numbers: tags
// (a number on every game object), the 32 layers (a game object's layer,
// selected by layer masks) and the ordered sorting layers that 2D drawing
// uses. It keeps the built-in entries, converts between names and numbers
// and is read from the global managers file; every read starts from the
// built-in entries, so stored data never carries them. Main thread only; no
// lock: the tables change only on registration, reset and read.

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

#include <map>

// One sorting layer. The unique identifier names the layer for good:
// renderers store it, and it survives reordering and renaming. The default
// layer's identifier is always 0.
struct SortingLayerEntry
{
    SortingLayerEntry() : name(kMemString), uniqueID(1) {}
    SortingLayerEntry(const char* layerName, uint32_t identifier) : name(layerName, kMemString), uniqueID(identifier) {}

    static const char* GetTypeString(const void* = nullptr) { return "SortingLayerEntry"; }
    template<typename TransferFunction>
    void Transfer(TransferFunction& transfer);

    core::string name;
    uint32_t uniqueID;
};

class TagManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(TagManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()
public:
    typedef std::map<core::string, uint32_t, std::less<core::string>, stl_allocator<std::pair<const core::string, uint32_t>, kMemResourceId>>
        NumbersByName;
    typedef std::map<uint32_t, core::string, std::less<uint32_t>, stl_allocator<std::pair<const uint32_t, core::string>, kMemResourceId>>
        NamesByNumber;

    static constexpr int kLayerCount = 32;
    // Layers below this are built in or reserved; stored names for them are ignored.
    static constexpr int kFirstUserLayer = 8;
    // Stored tag i is tag kFirstUserTag + i; only tags up to kLastUserTag are written.
    static constexpr uint32_t kFirstUserTag = 20000;
    static constexpr uint32_t kLastUserTag = 30000;
    static constexpr int kSerializeVersion = 2;

    TagManager(MemLabelId label, ObjectCreationMode mode);
    ~TagManager() override { ThreadedCleanup(); }

    // Registers the defaults again.
    void Reset() override;
    // The dependency tracking that finds unused objects ignores the manager.
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }

    // The shared empty string when the number is not registered.
    const core::string& TagToString(uint32_t tag) const;
    // -1 (all bits set) when the name is not registered.
    uint32_t StringToTag(const core::string& name) const;
    // Empty for a layer without a name; a number above 31 logs an error.
    const core::string& LayerToString(uint32_t layer) const;
    // -1 when the name is not registered.
    uint32_t StringToLayer(const core::string& name) const;
    // Every registered tag whose name is not empty.
    std::map<uint32_t, core::string> GetTags() const;

    // The first registration of a name or number wins.
    void RegisterTag(uint32_t tag, const core::string& name);
    // Layers 0 to 31 only.
    void RegisterLayer(uint32_t layer, const core::string& name);
    // Clears everything, then the built-in tags, layers and the "Default" sorting layer.
    void RegisterDefaultTagsAndLayerMasks();

    // Sorting layers. A layer's value is its position minus the default
    // layer's position: the default layer has value 0, layers drawn before
    // it negative values.
    int GetSortingLayerCount() const { return int(m_SortingLayers.size()); }
    // The caller keeps the index in range.
    uint32_t GetSortingLayerUniqueID(int index) const { return m_SortingLayers[index].uniqueID; }
    dynamic_array<int> GetSortingLayerIDs() const;
    int GetSortingLayerUniqueIDFromValue(int value) const;
    int GetSortingLayerUniqueIDFromName(const core::string& name) const;
    int GetSortingLayerValueFromUniqueID(int id) const;
    int GetSortingLayerValueFromName(const core::string& name) const;
    bool IsSortingLayerUniqueIDValid(int id) const;
    core::string GetSortingLayerNameFromValue(int value) const;
    core::string GetSortingLayerNameFromUniqueID(int id) const;
    int GetDefaultSortingLayerIndex() const { return m_DefaultLayerIndex; }
    const dynamic_array<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }

    // The repairs after every read: a "Default" layer with identifier 0 in
    // front when none has that identifier, then the default index.
    void AddDefaultLayerIfNeeded();
    void FindDefaultLayerIndex();

private:
    // Frees the maps and the root label; the names and sorting layers go with the object.
    void ThreadedCleanup();
    void ClearAll();
    // Entries 8 to min(count, 32) - 1 of stored layer names become user layers.
    void RegisterStoredUserLayers(const dynamic_array<core::string>& names);
    void RegisterStoredTags(const dynamic_array<core::string>& names);
    template<typename TransferFunction>
    void TransferTags(TransferFunction& transfer);
    template<typename TransferFunction>
    void TransferLayers(TransferFunction& transfer);
    void TransferLayers(SafeBinaryRead& transfer);
    // Stored value -> array position; -1 when out of range.
    int PositionOfValue(int value) const;
    int PositionOfUniqueID(int id) const;
    int PositionOfName(const core::string& name) const;

    NumbersByName* m_StringToTag;
    NamesByNumber* m_TagToString;
    // Its own allocation root "LayerTagManager": the maps and their strings live under it.
    MemLabelId* m_MemLabel;
    NumbersByName* m_StringToLayer;
    core::string m_LayerNames[kLayerCount];
    dynamic_array<SortingLayerEntry> m_SortingLayers;
    int m_DefaultLayerIndex;
};

// The manager in manager-context slot 2.
TagManager& GetTagManager();
TagManager* GetTagManagerPtr();

namespace TagManagerClasses
{
    // TagManager, module "Core".
    void RegisterClasses();
}
