#include "Runtime/Math/Random/Rand.h"

#include "External/SpookyHash/SpookyHash.h"
#include "External/plinth/PAL_Timer.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/SystemInfo.h"
#include "Runtime/Utilities/BuildIdentity.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/SystemEntropy.h"

#include <math.h>
#include <string.h>
#include <unistd.h>
#include <atomic>

namespace
{
    // Bumped by every fallback randomisation, so that two calls within one
    // timer tick still hash different records.
    std::atomic<int32_t> s_RandomizeCounter(0);

    uint64_t FoldedSpookyHash(const void* data, size_t length)
    {
        uint64_t hash1 = 0;
        uint64_t hash2 = 0;
        SpookyHash::Hash128(data, length, &hash1, &hash2);
        Hash128 hash;
        hash.hashData.u64[0] = hash1;
        hash.hashData.u64[1] = hash2;
        return hash.PackToUInt64();
    }

    // "version_revision" from the build's "version (revision)".
    uint64_t HashOfBuildVersion()
    {
        const char* fullVersion = GetOzmarBuildFullVersion();
        char text[256];
        size_t length = 0;
        const char* open = strstr(fullVersion, " (");
        const size_t versionLength = open != nullptr ? size_t(open - fullVersion) : strlen(fullVersion);
        for (size_t i = 0; i < versionLength && length < sizeof(text) - 1; ++i)
            text[length++] = fullVersion[i];
        if (open != nullptr)
        {
            if (length < sizeof(text) - 1)
                text[length++] = '_';
            for (const char* c = open + 2; *c != '\0' && *c != ')' && length < sizeof(text) - 1; ++c)
                text[length++] = *c;
        }
        return FoldedSpookyHash(text, length);
    }

    uint64_t HashOfDeviceIdentifier()
    {
        const core::string identifier = systeminfo::GetDeviceUniqueIdentifier();
        return FoldedSpookyHash(identifier.c_str(), identifier.size());
    }

    Rand* s_ScriptingRand = nullptr;

    void InitScriptingRand(void*)
    {
        Rand* generator = new (kMemUtility, 4, __FILE__, __LINE__) Rand();
        generator->RandomizeState();
        s_ScriptingRand = generator;
    }

    void CleanupScriptingRand(void*)
    {
        free_alloc_internal(s_ScriptingRand, kMemUtility);
        s_ScriptingRand = nullptr;
    }

    RegisterRuntimeInitializeAndCleanup s_ScriptingRandCallbacks(InitScriptingRand, CleanupScriptingRand, 0);
}

Rand::State RandDetail::ComputeStateWithoutSystemEntropy()
{
    int64_t record[6];
    record[0] = GetCurrentTimeAsDateTime().GetTicks();
    record[1] = int64_t(PAL_Timer_GetHighPrecisionTimerTicks());
    record[2] = int64_t(HashOfBuildVersion());
    record[3] = int64_t(s_RandomizeCounter.fetch_add(1) + 1);
    record[4] = int64_t(getpid());
    record[5] = int64_t(HashOfDeviceIdentifier());

    uint64_t hash1 = 0;
    uint64_t hash2 = 0;
    SpookyHash::Hash128(record, sizeof(record), &hash1, &hash2);
    return Rand::State{ uint32_t(hash1), uint32_t(hash1 >> 32), uint32_t(hash2), uint32_t(hash2 >> 32) };
}

void Rand::RandomizeState()
{
    State state;
    if (!GetSystemEntropy(reinterpret_cast<unsigned char*>(&state), sizeof(state)))
        state = RandDetail::ComputeStateWithoutSystemEntropy();
    SetState(state);
}

int RangedRandomImplInt32(Rand& generator, int min, int max)
{
    // Unsigned arithmetic: the span of two ints can exceed INT_MAX.
    if (min < max)
        return int(uint32_t(min) + generator.Get() % (uint32_t(max) - uint32_t(min)));
    if (min > max)
        return int(uint32_t(min) - generator.Get() % (uint32_t(min) - uint32_t(max)));
    return min;
}

unsigned long RangedRandomImplInt64(Rand& generator, unsigned long min, unsigned long max)
{
    if (min == max)
        return min;
    const unsigned long high = generator.Get();
    const unsigned long low = generator.Get();
    const unsigned long value = (high << 32) | low;
    if (min < max)
        return min + value % (max - min);
    return min - value % (min - max);
}

Vector3f RandomUnitVector(Rand& generator)
{
    const float z = 1.0f - 2.0f * generator.GetFloat();
    const float angle = RangedRandom(generator, 0.0f, 6.2831855f);
    const float r = sqrtf(1.0f - z * z);
    return Vector3f(cosf(angle) * r, sinf(angle) * r, z);
}

Rand* GetScriptingRand()
{
    return s_ScriptingRand;
}
