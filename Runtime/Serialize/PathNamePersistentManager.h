#pragma once
// The player's persistent manager: names files by path. A path given in any
// ASCII letter case finds the same file index; indices are handed out from 0
// in order of first insertion and never reused.

#include "Runtime/Serialize/PersistentManager.h"

#include <map>

class PathNamePersistentManager : public PersistentManager
{
public:
    explicit PathNamePersistentManager(MemLabelId label);
    ~PathNamePersistentManager() override;

    int InsertPathNameInternal(const core::string& path, bool create) override;
    core::string PathIDToPathNameInternal(int serializedFileIndex) override;

private:
    // Keys are the paths with A to Z lowered, compared byte by byte.
    typedef std::map<core::string, int32_t, std::less<core::string>,
        stl_allocator<std::pair<const core::string, int32_t>, kMemSerializationId> > PathMap;

    PathMap m_PathMap;
    std::vector<core::string> m_Paths; // as first inserted
};

// Creates the player's manager (allocation root "PathNameManager" in
// "Managers"), installs it and registers the standard converters.
void InitPathNamePersistentManager();
