#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConverters.h"
#include "Runtime/Utilities/Word.h"

PathNamePersistentManager::PathNamePersistentManager(MemLabelId label)
    : PersistentManager(label)
    , m_PathMap(std::less<core::string>(), PathMap::allocator_type(label.GetRootReference()))
{
}

PathNamePersistentManager::~PathNamePersistentManager()
{
}

int PathNamePersistentManager::InsertPathNameInternal(const core::string& path, bool create)
{
    const bool pushed = push_allocation_root(GetMemoryLabel(), false);
    // Only A to Z fold: other letters stay as stored. Kept under the
    // manager's label: a path given in a loading thread's temporary memory
    // must outlive that thread.
    const core::string key(ToLower(path), GetMemoryLabel());
    int result = -1;
    const PathMap::iterator found = m_PathMap.lower_bound(key);
    if (found != m_PathMap.end() && found->first == key)
        result = found->second;
    else if (create)
    {
        result = int(m_Paths.size());
        m_PathMap.insert(found, std::make_pair(key, int32_t(result)));
        m_Paths.push_back(core::string(path, GetMemoryLabel()));
        AddStream();
    }
    if (pushed)
        pop_allocation_root();
    return result;
}

core::string PathNamePersistentManager::PathIDToPathNameInternal(int serializedFileIndex)
{
    if (serializedFileIndex < 0 || serializedFileIndex >= int(m_Paths.size()))
        return core::string();
    return m_Paths[serializedFileIndex];
}

int PathNamePersistentManager::InsertFileIdentifierInternal(const FileIdentifier& identifier, int insertMode)
{
    return InsertPathNameInternal(identifier.pathName, (insertMode & kFileIdentifierInsertCreate) != 0);
}

FileIdentifier PathNamePersistentManager::PathIDToFileIdentifierInternal(int serializedFileIndex)
{
    FileIdentifier identifier;
    identifier.pathName = PathIDToPathNameInternal(serializedFileIndex);
    return identifier;
}

void InitPathNamePersistentManager()
{
    NewWithLabelConstructor<PathNamePersistentManager> memory(kMemManager, alignof(PathNamePersistentManager), "Managers", "PathNameManager",
        __FILE__, __LINE__);
    PathNamePersistentManager* manager = new (memory.GetMemory()) PathNamePersistentManager(memory.GetLabel());
    if (memory.HasPushedRoot())
        pop_allocation_root();
    SetPersistentManager(manager);
    InitializeStdConverters();
}
