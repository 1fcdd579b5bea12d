#pragma once
// Test support only: a data folder written by the data-folder builder in a
// temporary folder and read by the process's persistent manager. At the end
// the objects made since the start are destroyed, the streams read are
// unloaded and the manager slots hold what they held before. Managers that
// read preferences when they awake (the quality settings) read them from a
// temporary home, forgotten again at the end.

#include "PlatformDependent/Linux/UserDataPathsInternal.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Tools/DataFolderBuilder/DataFolderBuilder.h"
#include "Tools/DataFolderBuilder/FixtureLint.h"

#include <initializer_list>
#include <set>
#include <stdlib.h>
#include <string>
#include <vector>

struct BuiltDataFolderScope
{
    BuiltDataFolderScope()
    {
        for (size_t i = 0; i < kUserFolderVariableCount; ++i)
        {
            const char* value = getenv(kUserFolderVariables[i]);
            savedUserFolders[i] = value != nullptr ? value : "";
            hadUserFolder[i] = value != nullptr;
        }
        setenv("HOME", folder.Join("home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", folder.Join("config").c_str(), 1);
        PlayerPrefs::ResetForTests();
        UserDataPathsInternal::ResetCachesForTests();
        const ManagerContext& context = GetManagerContext();
        for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
            savedManagers[slot] = context.m_Managers[slot];
        dynamic_array<int, 0> ids(kMemTempAlloc);
        Object::GetAllInstanceIDs(ids);
        existing.insert(ids.begin(), ids.end());
    }

    ~BuiltDataFolderScope()
    {
        dynamic_array<int, 0> ids(kMemTempAlloc);
        Object::GetAllInstanceIDs(ids);
        for (int id : ids)
        {
            Object* object = Object::LookUpInstanceID(id);
            if (object != nullptr && existing.count(id) == 0)
                DestroySingleObject(object);
        }
        for (const core::string& path : built)
            GetPersistentManager().UnloadStream(path, true);
        for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
            SetManagerPtrInContext(slot, savedManagers[slot]);
        PlayerPrefs::ResetForTests();
        UserDataPathsInternal::ResetCachesForTests();
        for (size_t i = 0; i < kUserFolderVariableCount; ++i)
        {
            if (hadUserFolder[i])
                setenv(kUserFolderVariables[i], savedUserFolders[i].c_str(), 1);
            else
                unsetenv(kUserFolderVariables[i]);
        }
    }

    // Builds Data/ from the description's "files" entries (every field
    // passes the lint); the named files' streams are unloaded at the end.
    void BuildFolder(const std::string& files, std::initializer_list<const char*> streams)
    {
        DataFolderDescription description;
        std::string error;
        CHECK(ParseDataFolderDescription("{\"files\":[" + files + "]}", description, error));
        CHECK_EQUAL("", error);
        const std::vector<std::string> problems = LintDataFolderDescription(description);
        CHECK_EQUAL("", problems.empty() ? std::string() : problems[0]);
        CHECK(BuildDataFolder(description, folder.Join("Data"), DefaultDataFolderSources(), error));
        CHECK_EQUAL("", error);
        for (const char* stream : streams)
            built.push_back(Path(stream));
    }

    core::string Path(const char* file) const { return core::string(folder.Join(std::string("Data/") + file).c_str()); }

    static constexpr size_t kUserFolderVariableCount = 2;
    static constexpr const char* kUserFolderVariables[kUserFolderVariableCount] = { "HOME", "XDG_CONFIG_HOME" };
    std::string savedUserFolders[kUserFolderVariableCount];
    bool hadUserFolder[kUserFolderVariableCount];
    AsyncReadScope readThread;
    ScopedTemporaryFolder folder;
    std::vector<core::string> built;
    Object* savedManagers[ManagerContext::kManagerCount];
    std::set<int> existing;
};
