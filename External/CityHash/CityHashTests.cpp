#include "External/CityHash/CityHash.h"

#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace
{
    // The published v1.1 test table: each row hashes length bytes at offset of
    // the generated buffer below.
    struct CityHashRow
    {
        size_t offset;
        size_t length;
        uint64_t hash;
        uint64_t hashWithSeed; // seed 1234567
        uint64_t hashWithSeeds; // seeds 1234567 and 0xc3a5c85c97cb3127
    };

    const CityHashRow kPublishedRows[] =
    {
        { 0, 0, 0x9ae16a3b2f90404full, 0x75106db890237a4aull, 0x3feac5f636039766ull },
        { 1, 1, 0x541150e87f415e96ull, 0x1aef0d24b3148a1aull, 0xbacc300e1e82345aull },
        { 4, 2, 0x0f3786a4b25827c1ull, 0x34ee1a2bf767bd1cull, 0x2f15ca2ebfb631f2ull },
        { 9, 3, 0xef923a7a1af78eabull, 0x79163b1e1e9a9b18ull, 0xdf3b2aca6e1e4a30ull },
        { 16, 4, 0x11df592596f41d88ull, 0x843ec0bce9042f9cull, 0xcce2ea1e08b1eb30ull },
        { 25, 5, 0x831f448bdc5600b3ull, 0x62a24be3120a6919ull, 0x1b44098a41e010daull },
        { 49, 7, 0x1b5a063fb4c7f9f1ull, 0x318dbc24af66dee9ull, 0x10ef7b32d5c719afull },
        { 64, 8, 0xa0f10149a0e538d6ull, 0x69d008c20f87419full, 0x41b36376185b3e9eull },
        { 81, 9, 0xfb8d9c70660b910bull, 0xa45b0cc3476bff1bull, 0xb28d1996144f0207ull },
        { 144, 12, 0xe3f6828b6017086dull, 0x21b4d1900554b3b0ull, 0xbef38be1809e24f1ull },
        { 225, 15, 0x44473e03be306c88ull, 0x30097761f872472aull, 0x9fd1b669bfad82d7ull },
        { 256, 16, 0x03ead5f21d344056ull, 0xfb6420393cfb05c3ull, 0x407932394cbbd303ull },
        { 289, 17, 0x6abbfde37ee03b5bull, 0x83febf188d2cc113ull, 0xcda7b62d94d5b8eeull },
        { 576, 24, 0x36a097aa49519d97ull, 0x08204380a73c4065ull, 0x77c2004bdd9e276aull },
        { 961, 31, 0x55bdb0e71e3edebdull, 0xc7ab562bcf0568bcull, 0x43166332f9ee684full },
        { 1024, 32, 0x0782fa1b08b475e7ull, 0xfb7138951c61b23bull, 0x9829105e234fb11eull },
        { 1089, 33, 0xc5dc19b876d37a80ull, 0x15ffcff666cfd710ull, 0xe8c30c72003103e2ull },
        { 1600, 40, 0x4ec0b54cf1566affull, 0x30d2c7269b206bf4ull, 0x77c22e82295e1061ull },
        { 2304, 48, 0x584f28543864844full, 0xd7cee9fc2d46f20dull, 0xa38dca5657387205ull },
        { 3969, 63, 0x12807833c463737cull, 0x58e927ea3b3776b4ull, 0x72dd20ef1c2f8ad0ull },
        { 4096, 64, 0xe88419922b87176full, 0xbcf32f41a7ddbf6full, 0xd6ebefd8085c1a0full },
        { 4225, 65, 0x105191e0ec8f7f60ull, 0x5918dbfcca971e79ull, 0x6b285c8a944767b9ull },
        { 9216, 96, 0x930380a3741e862aull, 0x348d28638dc71658ull, 0x89dedcfd1654ea0dull },
        { 16129, 127, 0xcbaa3cb8f64f54e0ull, 0x76c3b48ee5c08417ull, 0x09f7d24e87e61ce9ull },
        { 16384, 128, 0xb2e23e8116c2ba9full, 0x7e4d9c0060101151ull, 0x3310da5e5028f367ull },
        { 16641, 129, 0x8aa77f52d7868eb9ull, 0x4d55bd587584e6e2ull, 0x0d2db37041f495f5ull },
        { 22500, 150, 0x1de2119923e8ef3cull, 0x6ab27c096cf2fe14ull, 0x8c3658edca958891ull },
        { 40000, 200, 0x07fc98006e25cac9ull, 0x77fee0484cda86a7ull, 0x376ec3d447060456ull },
        { 65025, 255, 0x915263c671b28809ull, 0xa815378e7ad762fdull, 0xabec6dc9b669f559ull },
        { 65536, 256, 0x2b67cdd38c307a5eull, 0x0cb1d45bb5c9fe1cull, 0x800baf2a02ec18adull },
        { 88804, 298, 0x74c0b8a6821faafeull, 0xabac39d7491370e7ull, 0xfaf0b2a48a4e6aedull },
        { 0, 1048576, 0x5fb5e48ac7b7fa4full, 0xa96170f08f5acbc7ull, 0xbbf5c63d4f52a1e5ull },
    };

    const uint64_t kSeed0 = 1234567;
    const uint64_t kSeed1 = 0xc3a5c85c97cb3127ull;
    const size_t kDataSize = 1 << 20;

    // The test table's pseudo-random buffer.
    void FillTestData(char* data)
    {
        const uint64_t k0 = 0xc3a5c85c97cb3127ull;
        uint64_t a = 9;
        uint64_t b = 777;
        for (size_t i = 0; i < kDataSize; ++i)
        {
            a += b;
            b += a;
            a = (a ^ (a >> 41)) * k0;
            b = (b ^ (b >> 41)) * k0 + i;
            data[i] = static_cast<char>(static_cast<uint8_t>(b >> 37));
        }
    }
}

UNIT_TEST_SUITE(CityHash)
{
    TEST(CityHash64_MatchesEveryPublishedRow)
    {
        char* data = static_cast<char*>(malloc(kDataSize));
        FillTestData(data);
        const uint8_t kFirstBytes[4] = { 0x6a, 0xe4, 0x4a, 0x82 };
        CHECK_EQUAL(0, memcmp(data, kFirstBytes, sizeof(kFirstBytes)));
        for (const CityHashRow& row : kPublishedRows)
        {
            const char* input = data + row.offset;
            CHECK_EQUAL(row.hash, CityHash64(input, row.length));
            CHECK_EQUAL(row.hashWithSeed, CityHash64WithSeed(input, row.length, kSeed0));
            CHECK_EQUAL(row.hashWithSeeds, CityHash64WithSeeds(input, row.length, kSeed0, kSeed1));
        }
        free(data);
    }

    TEST(CityHash64_UnalignedInput_GivesSameHash)
    {
        // Every length class (0-16, 17-32, 33-64, longer) at every offset
        // within a word.
        char aligned[160];
        char shifted[168];
        for (size_t i = 0; i < sizeof(aligned); ++i)
            aligned[i] = static_cast<char>(i * 37 + 11);
        for (size_t offset = 1; offset < 8; ++offset)
        {
            memcpy(shifted + offset, aligned, sizeof(aligned));
            for (size_t length : { size_t(3), size_t(7), size_t(12), size_t(24), size_t(50), size_t(160) })
                CHECK_EQUAL(CityHash64(aligned, length), CityHash64(shifted + offset, length));
        }
    }
}
