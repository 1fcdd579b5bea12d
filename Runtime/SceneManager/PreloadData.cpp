#include "Runtime/SceneManager/PreloadData.h"

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

#include <algorithm>

OZMAR_CLASS_TRAITS(PreloadData, "", "PreloadData", 150, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(PreloadData)

template<>
const ConstVariantRef* RegisterAttributes<PreloadData>(size_t& count)
{
    static const HasNoReferencesAttribute attribute;
    static const ConstVariantRef attributes[] = { ConstVariantRef(attribute) };
    count = 1;
    return attributes;
}

PreloadData::PreloadData(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_Assets(label)
    , m_ExplicitDataLayout(false)
{
}

PreloadData::~PreloadData()
{
}

void PreloadData::GetInstanceIDArray(dynamic_array<int>& ids) const
{
    ids.resize_uninitialized(m_Assets.size());
    for (size_t i = 0; i < m_Assets.size(); ++i)
        ids[i] = m_Assets[i].GetInstanceID();
}

namespace
{
    struct PreloadSortData
    {
        int instanceID;
        int32_t fileIndex;
        int64_t localIdentifier;
        int scriptKey; // -1 for scripts, so they come first
    };

    bool SortPreloadDataByIdentifier(const PreloadSortData& a, const PreloadSortData& b)
    {
        if (a.scriptKey != b.scriptKey)
            return a.scriptKey < b.scriptKey;
        if (a.fileIndex != b.fileIndex)
            return a.fileIndex < b.fileIndex;
        return a.localIdentifier < b.localIdentifier;
    }
}

void SortPreloadObjects(dynamic_array<int>& ids, bool scriptsOnly)
{
    if (ids.empty())
        return;
    PersistentManager* const manager = GetPersistentManagerPtr();
    if (manager == nullptr)
    {
        if (scriptsOnly)
            ids.resize_uninitialized(0);
        return;
    }

    dynamic_array<const Ozmar::Type*> types(kMemTempAlloc);
    dynamic_array<SerializedObjectIdentifier> identifiers(kMemTempAlloc);
    manager->GetSerializedTypesAndIdentifiers(ids, types, &identifiers);

    // Null until the scripting classes are registered: then nothing is a script.
    const Ozmar::Type* const scriptType = Ozmar::Type::FindTypeByName("MonoScript");
    dynamic_array<PreloadSortData> sorted(kMemTempAlloc);
    sorted.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const bool isScript = scriptType != nullptr && types[i] == scriptType;
        if (scriptsOnly && !isScript)
            continue;
        PreloadSortData entry;
        entry.instanceID = ids[i];
        entry.fileIndex = identifiers[i].serializedFileIndex;
        entry.localIdentifier = identifiers[i].localIdentifierInFile;
        entry.scriptKey = isScript ? -1 : 0;
        sorted.push_back(entry);
    }
    std::stable_sort(sorted.begin(), sorted.end(), &SortPreloadDataByIdentifier);

    ids.resize_uninitialized(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        ids[i] = sorted[i].instanceID;
}

void PreloadDataClasses::RegisterClasses()
{
    RegisterOzmarClass<PreloadData>("Core");
}

namespace
{
    StaticClassRegistration gPreloadDataRegistration(&PreloadDataClasses::RegisterClasses);
}
