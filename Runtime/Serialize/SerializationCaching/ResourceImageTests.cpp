#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Serialize/SerializationCaching/CacheTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <algorithm>

UNIT_TEST_SUITE(ResourceImage)
{
    TEST(Image_HoldsTheWholeFile)
    {
        ScopedTemporaryFolder folder;
        const std::vector<uint8_t> bytes = CacheTestSupport::PatternBytes(5000);
        const core::string path(folder.Join("level0.resS").c_str());
        CHECK(WriteBytesToFile(bytes.data(), bytes.size(), path));
        ResourceImage image(path);
        CHECK_EQUAL(5000u, image.GetSize());
        CHECK(std::equal(bytes.begin(), bytes.end(), image.GetData()));
    }

    TEST(MissingFile_IsReported)
    {
        ScopedTemporaryFolder folder;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Resource image couldn't be loaded completely");
        ResourceImage image(core::string(folder.Join("missing.res").c_str()));
        CHECK_EQUAL(0u, image.GetSize());
    }
}
