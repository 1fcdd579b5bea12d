#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Serialize/SerializationCaching/CacheTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <algorithm>
#include <unistd.h>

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

    TEST(FileOfFourGibibytes_IsReported_AndGivesAnEmptyIncompleteImage)
    {
        ScopedTemporaryFolder folder;
        const std::string path = folder.Join("huge.resG");
        // Sparse: takes no disk space.
        CHECK(WriteTextFile(path, ""));
        CHECK_EQUAL(0, truncate(path.c_str(), off_t(1) << 32));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Resource image couldn't be loaded completely");
        ResourceImage image(core::string(path.c_str()));
        CHECK(!image.IsComplete());
        CHECK_EQUAL(0u, image.GetSize());
        CHECK(image.GetData() == nullptr);
    }

    TEST(CompleteImage_SaysSo)
    {
        ScopedTemporaryFolder folder;
        const std::string path = folder.Join("small.res");
        CHECK(WriteTextFile(path, "abc"));
        ResourceImage image(core::string(path.c_str()));
        CHECK(image.IsComplete());
        CHECK_EQUAL(3u, image.GetSize());
    }
}
