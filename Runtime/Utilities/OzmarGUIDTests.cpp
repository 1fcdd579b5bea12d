#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/OzmarGUID.h"

#include <string.h>
#include <algorithm>
#include <thread>
#include <vector>

namespace
{
    bool GUIDLess(const OzmarGUID& a, const OzmarGUID& b)
    {
        return memcmp(a.data, b.data, sizeof(a.data)) < 0;
    }
}

UNIT_TEST_SUITE(OzmarGUID)
{
    TEST(DefaultConstructed_IsInvalid)
    {
        CHECK(!OzmarGUID().IsValid());
    }

    TEST(GUIDToString_WritesEachWordLeastSignificantNibbleFirst)
    {
        CHECK_EQUAL("87654321000000000000000000000000", GUIDToString(OzmarGUID(0x12345678u, 0, 0, 0)));
        CHECK_EQUAL("00000000100000000000000fefcdab89", GUIDToString(OzmarGUID(0, 1, 0xf0000000u, 0x98badcfeu)));
    }

    TEST(StringToGUID_ReadsTheTextBack)
    {
        const OzmarGUID guid(0xdeadbeefu, 0x01234567u, 0x89abcdefu, 0x0badf00du);
        CHECK(StringToGUID(GUIDToString(guid)) == guid);
        CHECK(StringToGUID("FEEBDAED76543210FEDCBA98D00FDAB0") == guid);
    }

    TEST(StringToGUID_WithBadText_GivesZero)
    {
        const char* const texts[] = {
            "8765432100000000000000000000000",   // 31 characters
            "876543210000000000000000000000000", // 33 characters
            "8765432100000000000000000000000g",
            "87654321 00000000000000000000000",
            "",
        };
        for (const char* text : texts)
            CHECK(!StringToGUID(text).IsValid());
        const char withHighByte[33] = "8765432100000000000000000000000\xe9";
        CHECK(!StringToGUID(withHighByte, 32).IsValid());
        CHECK(!StringToGUID(static_cast<const char*>(nullptr)).IsValid());
    }

    TEST(GenerateGUID_SetsTheVariantBits)
    {
        for (int i = 0; i < 200; ++i)
        {
            const OzmarGUID guid = GenerateGUID();
            CHECK(guid.IsValid());
            CHECK_EQUAL(0x80u, guid.data[2] & 0xC0u);
        }
    }

    TEST(GenerateGUID_FromManyThreads_GivesNoDuplicates)
    {
        const int kThreads = 8;
        const int kPerThread = 5000;
        std::vector<OzmarGUID> results[kThreads];
        std::thread threads[kThreads];
        for (int t = 0; t < kThreads; ++t)
        {
            threads[t] = std::thread([&results, t] {
                results[t].reserve(kPerThread);
                for (int i = 0; i < kPerThread; ++i)
                    results[t].push_back(GenerateGUID());
            });
        }
        std::vector<OzmarGUID> all;
        for (int t = 0; t < kThreads; ++t)
        {
            threads[t].join();
            all.insert(all.end(), results[t].begin(), results[t].end());
        }
        std::sort(all.begin(), all.end(), GUIDLess);
        CHECK(std::adjacent_find(all.begin(), all.end()) == all.end());
    }
}
