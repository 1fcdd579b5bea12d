#include "Runtime/BaseClasses/TagManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"

OZMAR_CLASS_TRAITS(TagManager, "", "TagManager", 78, kTypeFlagSealed)

template<>
const ConstVariantRef* RegisterAttributes<TagManager>(size_t& count)
{
    static const HasNoReferencesAttribute attribute;
    static const ConstVariantRef attributes[] = { ConstVariantRef(attribute) };
    count = 1;
    return attributes;
}

namespace
{
    const core::string& SharedEmptyString()
    {
        static const core::string empty;
        return empty;
    }

    const char* const kUnknownLayerName = "<unknown layer>";
    const char* const kDefaultSortingLayerName = "Default";

    // Pushes the manager's root while its tables grow.
    class TagManagerRootScope
    {
    public:
        explicit TagManagerRootScope(const MemLabelId& label) : m_Pushed(push_allocation_root(label, false)) {}
        ~TagManagerRootScope()
        {
            if (m_Pushed)
                pop_allocation_root();
        }
        TagManagerRootScope(const TagManagerRootScope&) = delete;
        TagManagerRootScope& operator=(const TagManagerRootScope&) = delete;

    private:
        bool m_Pushed;
    };
}

TagManager::TagManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_StringToTag(nullptr)
    , m_TagToString(nullptr)
    , m_MemLabel(nullptr)
    , m_StringToLayer(nullptr)
    , m_SortingLayers(kMemDynamicArray)
    , m_DefaultLayerIndex(0)
{
    NewWithLabelConstructor<MemLabelId> memory(kMemResource, alignof(MemLabelId), "Managers", "LayerTagManager", __FILE__, __LINE__);
    m_MemLabel = new (memory.GetMemory()) MemLabelId(memory.GetLabel());
    const AllocationRootWithSalt root = m_MemLabel->GetRootReference();
    m_StringToTag = OZMAR_NEW(NumbersByName, *m_MemLabel)(std::less<core::string>(), NumbersByName::allocator_type(root));
    m_TagToString = OZMAR_NEW(NamesByNumber, *m_MemLabel)(std::less<uint32_t>(), NamesByNumber::allocator_type(root));
    m_StringToLayer = OZMAR_NEW(NumbersByName, *m_MemLabel)(std::less<core::string>(), NumbersByName::allocator_type(root));
    if (memory.HasPushedRoot())
        pop_allocation_root();
    RegisterDefaultTagsAndLayerMasks();
}

void TagManager::ThreadedCleanup()
{
    if (m_MemLabel == nullptr)
        return;
    const MemLabelId label = *m_MemLabel;
    OZMAR_DELETE(m_StringToTag, label);
    OZMAR_DELETE(m_TagToString, label);
    OZMAR_DELETE(m_StringToLayer, label);
    for (core::string& name : m_LayerNames)
        name.clear();
    free_alloc_internal(m_MemLabel, label);
    m_MemLabel = nullptr;
}

void TagManager::Reset()
{
    Super::Reset();
    RegisterDefaultTagsAndLayerMasks();
}

void TagManager::ClearAll()
{
    m_StringToTag->clear();
    m_TagToString->clear();
    m_StringToLayer->clear();
    for (core::string& name : m_LayerNames)
        name.clear();
    m_SortingLayers.clear_dealloc();
}

void TagManager::RegisterDefaultTagsAndLayerMasks()
{
    ClearAll();
    m_SortingLayers.push_back(SortingLayerEntry(kDefaultSortingLayerName, 0));
    m_DefaultLayerIndex = 0;

    struct Entry
    {
        uint32_t number;
        const char* name;
    };
    static const Entry kTags[] = {
        { 0, "Untagged" },
        { 1, "Respawn" },
        { 2, "Finish" },
        { 3, "EditorOnly" },
        { 5, "MainCamera" },
        { 7, "GameController" },
        { 6, "Player" },
    };
    static const Entry kLayers[] = {
        { 0, "Default" },
        { 1, "TransparentFX" },
        { 2, "Ignore Raycast" },
        { 4, "Water" },
        { 5, "UI" },
    };
    for (const Entry& tag : kTags)
        RegisterTag(tag.number, core::string(tag.name));
    for (const Entry& layer : kLayers)
        RegisterLayer(layer.number, core::string(layer.name));
}

void TagManager::RegisterTag(uint32_t tag, const core::string& name)
{
    TagManagerRootScope root(*m_MemLabel);
    if (!m_StringToTag->insert(std::make_pair(core::string(name, *m_MemLabel), tag)).second && !name.empty())
        DebugStringToFile("Default GameObject Tag: " + name + " already registered", __FILE__, __LINE__, -1, kLog, GetInstanceID());
    if (!m_TagToString->insert(std::make_pair(tag, core::string(name, *m_MemLabel))).second)
        DebugStringToFile("Default GameObject Tag for name: " + name + " already registered", __FILE__, __LINE__, -1, kLog, GetInstanceID());
}

void TagManager::RegisterLayer(uint32_t layer, const core::string& name)
{
    TagManagerRootScope root(*m_MemLabel);
    if (!m_StringToLayer->insert(std::make_pair(core::string(name, *m_MemLabel), layer)).second && !name.empty())
        DebugStringToFile("Default GameObject BitMask: " + name + " already registered", __FILE__, __LINE__, -1, kLog, GetInstanceID());
    core::string& slot = m_LayerNames[layer];
    if (slot.empty())
        slot = name;
    else
        DebugStringToFile("Default GameObject BitMask for name: " + name + " already registered", __FILE__, __LINE__, -1, kLog, GetInstanceID());
}

const core::string& TagManager::TagToString(uint32_t tag) const
{
    NamesByNumber::const_iterator found = m_TagToString->find(tag);
    return found == m_TagToString->end() ? SharedEmptyString() : found->second;
}

uint32_t TagManager::StringToTag(const core::string& name) const
{
    NumbersByName::const_iterator found = m_StringToTag->find(name);
    return found == m_StringToTag->end() ? uint32_t(-1) : found->second;
}

const core::string& TagManager::LayerToString(uint32_t layer) const
{
    if (layer >= uint32_t(kLayerCount))
    {
        DebugStringToFile("Layer index out of bounds", __FILE__, __LINE__, -1, kError, GetInstanceID());
        return SharedEmptyString();
    }
    return m_LayerNames[layer];
}

uint32_t TagManager::StringToLayer(const core::string& name) const
{
    NumbersByName::const_iterator found = m_StringToLayer->find(name);
    return found == m_StringToLayer->end() ? uint32_t(-1) : found->second;
}

std::map<uint32_t, core::string> TagManager::GetTags() const
{
    std::map<uint32_t, core::string> tags;
    for (const NamesByNumber::value_type& entry : *m_TagToString)
    {
        if (!entry.second.empty())
            tags.insert(std::make_pair(entry.first, entry.second));
    }
    return tags;
}

void TagManager::RegisterStoredTags(const dynamic_array<core::string>& names)
{
    for (size_t i = 0; i < names.size(); ++i)
        RegisterTag(kFirstUserTag + uint32_t(i), names[i]);
}

void TagManager::RegisterStoredUserLayers(const dynamic_array<core::string>& names)
{
    const size_t end = names.size() < size_t(kLayerCount) ? names.size() : size_t(kLayerCount);
    for (size_t layer = kFirstUserLayer; layer < end; ++layer)
        RegisterLayer(uint32_t(layer), names[layer]);
}

void TagManager::AddDefaultLayerIfNeeded()
{
    if (PositionOfUniqueID(0) >= 0)
        return;
    m_SortingLayers.insert(m_SortingLayers.begin(), SortingLayerEntry(kDefaultSortingLayerName, 0));
    m_DefaultLayerIndex = 0;
}

void TagManager::FindDefaultLayerIndex()
{
    const int position = PositionOfUniqueID(0);
    m_DefaultLayerIndex = position < 0 ? 0 : position;
}

int TagManager::PositionOfValue(int value) const
{
    // In 64 bits: a stored value near the 32-bit limits must not wrap into range.
    const int64_t position = int64_t(value) + int64_t(m_DefaultLayerIndex);
    return position < 0 || position >= int64_t(m_SortingLayers.size()) ? -1 : int(position);
}

int TagManager::PositionOfUniqueID(int id) const
{
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == uint32_t(id))
            return int(i);
    }
    return -1;
}

int TagManager::PositionOfName(const core::string& name) const
{
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].name == name)
            return int(i);
    }
    return -1;
}

dynamic_array<int> TagManager::GetSortingLayerIDs() const
{
    dynamic_array<int> identifiers(kMemTempAlloc);
    identifiers.reserve(m_SortingLayers.size());
    for (const SortingLayerEntry& entry : m_SortingLayers)
        identifiers.push_back(int(entry.uniqueID));
    return identifiers;
}

int TagManager::GetSortingLayerUniqueIDFromValue(int value) const
{
    const int position = PositionOfValue(value);
    return position < 0 ? 0 : int(m_SortingLayers[position].uniqueID);
}

int TagManager::GetSortingLayerUniqueIDFromName(const core::string& name) const
{
    if (name.empty())
        return 0;
    const int position = PositionOfName(name);
    return position < 0 ? 0 : int(m_SortingLayers[position].uniqueID);
}

int TagManager::GetSortingLayerValueFromUniqueID(int id) const
{
    if (id == 0)
        return 0;
    const int position = PositionOfUniqueID(id);
    return position < 0 ? 0 : position - m_DefaultLayerIndex;
}

int TagManager::GetSortingLayerValueFromName(const core::string& name) const
{
    if (name.empty())
        return 0;
    const int position = PositionOfName(name);
    return position < 0 ? 0 : position - m_DefaultLayerIndex;
}

bool TagManager::IsSortingLayerUniqueIDValid(int id) const
{
    return id == 0 || PositionOfUniqueID(id) >= 0;
}

core::string TagManager::GetSortingLayerNameFromValue(int value) const
{
    const int position = PositionOfValue(value);
    return core::string(position < 0 ? kUnknownLayerName : m_SortingLayers[position].name.c_str());
}

core::string TagManager::GetSortingLayerNameFromUniqueID(int id) const
{
    if (id == 0)
        return core::string(kDefaultSortingLayerName);
    const int position = PositionOfUniqueID(id);
    return core::string(position < 0 ? kUnknownLayerName : m_SortingLayers[position].name.c_str());
}

TagManager& GetTagManager()
{
    return *static_cast<TagManager*>(GetManagerFromContext(ManagerContext::kTagManager));
}

TagManager* GetTagManagerPtr()
{
    return static_cast<TagManager*>(GetManagerPtrFromContext(ManagerContext::kTagManager));
}

void TagManagerClasses::RegisterClasses()
{
    RegisterOzmarClass<TagManager>("Core");
}
