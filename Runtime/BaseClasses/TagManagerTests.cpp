#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/TagManager.h"

namespace
{
    class DefaultTagsFixture
    {
    public:
        DefaultTagsFixture() { GetTagManager().RegisterDefaultTagsAndLayerMasks(); }
    };
}

UNIT_TEST_SUITE(TagManager)
{
    TEST(StringToTag_TagToString_WithEmptyString_IsIdentityOperation)
    {
        const core::string empty;
        const uint32_t tag = GetTagManager().StringToTag(empty);
        const core::string& name = GetTagManager().TagToString(tag);
        CHECK_EQUAL(core::string(""), name);
    }

    TEST_FIXTURE(DefaultTagsFixture, StringToTag_TagToString_WithDefaultTag_IsIdentityOperation)
    {
        const uint32_t tag = GetTagManager().StringToTag(core::string("Untagged"));
        const core::string& name = GetTagManager().TagToString(tag);
        CHECK_EQUAL(core::string("Untagged"), name);
    }

    TEST(LayerToString_WithOutOfBoundsLayer_ReturnsEmptyString)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Layer index out of bounds");
        const core::string& name = GetTagManager().LayerToString(64);
        CHECK_EQUAL(core::string(""), name);
    }

    TEST_FIXTURE(DefaultTagsFixture, GetTags_DefaultCall_ReturnsDefaultTagList)
    {
        std::map<uint32_t, core::string> tags = GetTagManager().GetTags();
        CHECK_EQUAL(7u, tags.size());
        CHECK_EQUAL(core::string("Untagged"), tags[0]);
        CHECK_EQUAL(core::string("Respawn"), tags[1]);
        CHECK_EQUAL(core::string("Finish"), tags[2]);
        CHECK_EQUAL(core::string("EditorOnly"), tags[3]);
        CHECK_EQUAL(core::string("MainCamera"), tags[5]);
        CHECK_EQUAL(core::string("Player"), tags[6]);
        CHECK_EQUAL(core::string("GameController"), tags[7]);
    }
}
