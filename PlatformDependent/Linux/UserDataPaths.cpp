#include "PlatformDependent/Linux/UserDataPaths.h"

#include "PlatformDependent/Linux/UserDataPathsInternal.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <stdlib.h>

#include <string>

namespace
{
    const char kProductFolder[] = "ozmar3d";

    // Plain std::strings: they outlive the engine's memory manager at exit.
    // The lock only keeps two first calls on different threads apart.
    struct KeptBases
    {
        Mutex mutex;
        std::string persistentData;
        std::string temporaryCache;
    };

    KeptBases& Kept()
    {
        static KeptBases bases;
        return bases;
    }

    // Released at run-time clean-up with the rest of the engine's memory; a
    // later call computes them again.
    void ReleaseKeptBases(void*)
    {
        KeptBases& bases = Kept();
        Mutex::AutoLock lock(bases.mutex);
        std::string().swap(bases.persistentData);
        std::string().swap(bases.temporaryCache);
    }

    RegisterRuntimeInitializeAndCleanup gReleaseKeptBases(nullptr, ReleaseKeptBases);

    core::string KeptOrComputed(std::string KeptBases::*field, core::string (*compute)())
    {
        KeptBases& bases = Kept();
        Mutex::AutoLock lock(bases.mutex);
        std::string& kept = bases.*field;
        if (kept.empty())
        {
            // An empty answer is not kept: the next call tries again.
            const core::string computed = compute();
            kept.assign(computed.c_str(), computed.size());
        }
        return core::string(kept.c_str(), kept.size(), kMemString);
    }

    core::string ComputePersistentDataPath()
    {
        return GetXDGCompliantPath(core::string("XDG_CONFIG_HOME", kMemTempAlloc), core::string(".config", kMemTempAlloc), true);
    }

    core::string ComputeTemporaryCachePath()
    {
        static const char* const kVariables[] = { "TMP", "TEMP", "TMPDIR" };
        for (const char* variable : kVariables)
        {
            // A variable set to "" counts as set.
            if (const char* const value = getenv(variable))
                return core::string(value, kMemString);
        }
        return core::string("/tmp", kMemString);
    }
}

core::string GetXDGCompliantPath(const core::string& variable, const core::string& homeDefault, bool appendProductFolder)
{
    const core::string product(kProductFolder, kMemTempAlloc);
    // An empty or relative XDG value is no base (the XDG rules say so; it
    // would move the user's data with the current folder), and an empty HOME
    // is no home.
    const char* const value = getenv(variable.c_str());
    if (value != nullptr && value[0] == '/')
        return AppendPathName(core::string(value, kMemTempAlloc), product);
    const char* const home = getenv("HOME");
    if (home != nullptr && home[0] != '\0')
    {
        const core::string base = AppendPathName(core::string(home, kMemTempAlloc), homeDefault);
        return appendProductFolder ? AppendPathName(base, product) : base;
    }
    DebugStringToFile("Can't get home directory!", __FILE__, __LINE__, -1, kError);
    return core::string(kMemString);
}

core::string GetPersistentDataPath()
{
    return KeptOrComputed(&KeptBases::persistentData, ComputePersistentDataPath);
}

core::string GetTemporaryCachePath()
{
    return KeptOrComputed(&KeptBases::temporaryCache, ComputeTemporaryCachePath);
}

void UserDataPathsInternal::ResetCachesForTests()
{
    ReleaseKeptBases(nullptr);
}
