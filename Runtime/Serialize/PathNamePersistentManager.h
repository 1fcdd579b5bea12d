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
    // By the identifier's path name alone; bit 0 of the mode creates.
    int InsertFileIdentifierInternal(const FileIdentifier& identifier, int insertMode) override;
    core::string PathIDToPathNameInternal(int serializedFileIndex) override;
    // The stored path, kind 0 and a zero identifier.
    FileIdentifier PathIDToFileIdentifierInternal(int serializedFileIndex) override;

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
