#include "Runtime/Geometry/TextureAtlas.h"

#include "Runtime/Testing/Testing.h"

#include <math.h>

#include <vector>

namespace
{
    TextureAtlasSource Source(int width, int height, TextureFormat format = kTexFormatRGBA32, bool hasMipMap = false)
    {
        return TextureAtlasSource{ width, height, format, hasMipMap };
    }

    bool RectEquals(const RectT<float>& rect, float x, float y, float width, float height)
    {
        return rect.x == x && rect.y == y && rect.width == width && rect.height == height;
    }

    bool Overlaps(const RectT<float>& a, const RectT<float>& b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    void AtlasFormatCases(Testing::TestCaseEmitter<TextureFormat, TextureFormat, int, TextureFormat>& emitter)
    {
        emitter.WithName("DXT1ThenDXT5").WithValues(kTexFormatDXT1, kTexFormatDXT5, 0, kTexFormatDXT5);
        emitter.WithName("DXT5ThenDXT1").WithValues(kTexFormatDXT5, kTexFormatDXT1, 0, kTexFormatDXT5);
        emitter.WithName("DXT1AndDXT5WithMipMaps").WithValues(kTexFormatDXT1, kTexFormatDXT5, 3, kTexFormatDXT5);
        emitter.WithName("DXT1WithAndWithoutMipMaps").WithValues(kTexFormatDXT1, kTexFormatDXT1, 1, kTexFormatRGBA32);
        emitter.WithName("DXT1ThenUncompressed").WithValues(kTexFormatDXT1, kTexFormatARGB32, 0, kTexFormatRGBA32);
        emitter.WithName("UncompressedThenDXT5").WithValues(kTexFormatARGB32, kTexFormatDXT5, 0, kTexFormatRGBA32);
        emitter.WithName("ETCThenETC2RGBA").WithValues(kTexFormatETC_RGB4, kTexFormatETC2_RGBA8, 0, kTexFormatETC2_RGBA8);
        emitter.WithName("ETC2RGBThenETC").WithValues(kTexFormatETC2_RGB, kTexFormatETC_RGB4, 0, kTexFormatETC2_RGB);
        emitter.WithName("ETC2RGBAThenDXT1").WithValues(kTexFormatETC2_RGBA8, kTexFormatDXT1, 0, kTexFormatRGBA32);
        emitter.WithName("ARGB4444ThenRGBA4444").WithValues(kTexFormatARGB4444, kTexFormatRGBA4444, 0, kTexFormatARGB4444);
        emitter.WithName("RGBA4444ThenRGBA32").WithValues(kTexFormatRGBA4444, kTexFormatRGBA32, 0, kTexFormatRGBA32);
        emitter.WithName("UnsetThenDXT1").WithValues(kTexFormatNone, kTexFormatDXT1, 0, kTexFormatRGBA32);
        emitter.WithName("DXT1ThenUnset").WithValues(kTexFormatDXT1, kTexFormatNone, 0, kTexFormatRGBA32);
    }
}

UNIT_TEST_SUITE(TextureAtlasLayout)
{
    TEST(SingleTexture_FillsAnAtlasOfItsOwnSize)
    {
        const TextureAtlasSource textures[] = { Source(64, 64) };
        RectT<float> rects[1];
        TextureAtlasLayout layout;
        CHECK(PackTextureAtlasLayout(2048, 1, textures, 0, rects, layout));
        CHECK_EQUAL(64, layout.width);
        CHECK_EQUAL(64, layout.height);
        CHECK(RectEquals(rects[0], 0.0f, 0.0f, 1.0f, 1.0f));
    }

    TEST(FourEqualTextures_WithoutPadding_TileATwiceAsWideAtlas)
    {
        const TextureAtlasSource textures[] = { Source(32, 32), Source(32, 32), Source(32, 32), Source(32, 32) };
        RectT<float> rects[4];
        TextureAtlasLayout layout;
        CHECK(PackTextureAtlasLayout(2048, 4, textures, 0, rects, layout));
        CHECK_EQUAL(64, layout.width);
        CHECK_EQUAL(64, layout.height);
        const float quadrants[4][2] = { { 0.0f, 0.0f }, { 0.5f, 0.0f }, { 0.0f, 0.5f }, { 0.5f, 0.5f } };
        for (const auto& corner : quadrants)
        {
            int matches = 0;
            for (const RectT<float>& rect : rects)
                matches += RectEquals(rect, corner[0], corner[1], 0.5f, 0.5f) ? 1 : 0;
            CHECK_EQUAL(1, matches);
        }
    }

    TEST(DifferentSizes_GrowTheAtlasUntilOneSortOrderPlacesAll)
    {
        const TextureAtlasSource textures[] = { Source(16, 16), Source(64, 32), Source(32, 32), Source(8, 64) };
        RectT<float> rects[4];
        TextureAtlasLayout layout;
        CHECK(PackTextureAtlasLayout(1024, 4, textures, 2, rects, layout));
        // 64 x 64 holds them by area but in no order; at 64 x 128 the area
        // and width orders still strand the tall texture, the height order
        // places it first.
        CHECK_EQUAL(64, layout.width);
        CHECK_EQUAL(128, layout.height);
        CHECK_EQUAL(3, layout.order[0]);
        CHECK_EQUAL(1, layout.order[1]);
        for (int i = 0; i < 4; ++i)
        {
            CHECK(rects[i].x >= 0.0f && rects[i].y >= 0.0f && rects[i].x + rects[i].width <= 1.0f && rects[i].y + rects[i].height <= 1.0f);
            CHECK_EQUAL(textures[i].width, layout.packedSizes[i].first);
            CHECK_CLOSE(float(textures[i].width) / layout.width, rects[i].width, 1e-6f);
            for (int j = i + 1; j < 4; ++j)
                CHECK(!Overlaps(rects[i], rects[j]));
        }
    }

    TEST(TextureLargerThanTheMaximum_IsHalvedAndForcesRGBA32)
    {
        const TextureAtlasSource textures[] = { Source(4096, 512, kTexFormatDXT5), Source(64, 64, kTexFormatDXT5) };
        RectT<float> rects[2];
        TextureAtlasLayout layout;
        CHECK(PackTextureAtlasLayout(1000, 2, textures, 0, rects, layout));
        CHECK_EQUAL(kTexFormatRGBA32, layout.format);
        CHECK_EQUAL(1024, layout.width);
        CHECK_EQUAL(1024, layout.height);
        // Each dimension is halved on its own.
        CHECK_EQUAL(1024, layout.packedSizes[0].first);
        CHECK_EQUAL(512, layout.packedSizes[0].second);
        CHECK(RectEquals(rects[0], 0.0f, 0.0f, 1.0f, 0.5f));
    }

    PARAMETRIC_TEST(TwoTextures_ChooseTheAtlasFormat, AtlasFormatCases,
        TextureFormat firstFormat, TextureFormat secondFormat, int withMipMaps, TextureFormat expected)
    {
        // withMipMaps: bit 0 the first texture has mip maps, bit 1 the second.
        const TextureAtlasSource textures[] = { Source(32, 32, firstFormat, (withMipMaps & 1) != 0), Source(32, 16, secondFormat, (withMipMaps & 2) != 0) };
        RectT<float> rects[2];
        TextureAtlasLayout layout;
        CHECK(PackTextureAtlasLayout(512, 2, textures, 0, rects, layout));
        CHECK_EQUAL(expected, layout.format);
        CHECK_EQUAL(withMipMaps != 0, layout.mipMaps);
    }

    TEST(BlockCompressedAtlas_PlacesTexturesOnWholeBlocks)
    {
        const TextureAtlasSource textures[] = { Source(20, 12, kTexFormatDXT1), Source(12, 12, kTexFormatDXT1), Source(8, 8, kTexFormatDXT1) };
        RectT<float> rects[3];
        TextureAtlasLayout layout;
        CHECK(PackTextureAtlasLayout(256, 3, textures, 1, rects, layout));
        CHECK_EQUAL(kTexFormatDXT1, layout.format);
        for (const Vector2f& position : layout.positions)
        {
            CHECK_EQUAL(0, int(position.x) % 4);
            CHECK_EQUAL(0, int(position.y) % 4);
        }
    }

    TEST(TexturesThatDoNotFitTheMaximum_AreShrunkByThreeQuarters)
    {
        const TextureAtlasSource textures[] = { Source(8, 8), Source(8, 8) };
        RectT<float> rects[2];
        TextureAtlasLayout layout;
        CHECK(PackTextureAtlasLayout(8, 2, textures, 0, rects, layout));
        CHECK_EQUAL(8, layout.width);
        CHECK_EQUAL(8, layout.height);
        // 8 -> 6 still leaves no room for two; 6 -> 4 does.
        CHECK_EQUAL(4, layout.packedSizes[0].first);
        CHECK_EQUAL(4, layout.packedSizes[1].second);
        CHECK(!Overlaps(rects[0], rects[1]));
    }

    TEST(TexturesThatNeverFit_ReturnFalse)
    {
        const TextureAtlasSource textures[] = { Source(8, 8), Source(8, 8), Source(8, 8), Source(8, 8), Source(8, 8) };
        RectT<float> rects[5];
        TextureAtlasLayout layout;
        CHECK(!PackTextureAtlasLayout(8, 5, textures, 0, rects, layout));
    }

    TEST(EmptyTextureList_ReturnsFalseWithoutAnAtlas)
    {
        TextureAtlasLayout layout;
        CHECK(!PackTextureAtlasLayout(2048, 0, nullptr, 0, nullptr, layout));
        CHECK_EQUAL(0, layout.width);
        CHECK_EQUAL(0, layout.height);
    }
}

UNIT_TEST_SUITE(TextureAtlasPackAtlases)
{
    TEST(RectanglesLargerThanTheAtlas_AreShrunkAndEachGetsItsOwnAtlas)
    {
        dynamic_array<Vector2f> sizes(kMemTempAlloc);
        sizes.push_back(Vector2f(200.0f, 100.0f));
        sizes.push_back(Vector2f(300.0f, 300.0f));
        dynamic_array<Vector2f> positions(kMemTempAlloc);
        dynamic_array<int> atlases(kMemTempAlloc);
        int atlasCount = -1;
        CHECK(PackAtlases(sizes, 100, 100, 0.0f, positions, atlases, atlasCount, nullptr));
        CHECK_EQUAL(2, atlasCount);
        CHECK(sizes[0] == Vector2f(100.0f, 50.0f));
        CHECK(sizes[1] == Vector2f(100.0f, 100.0f));
        CHECK_EQUAL(0, atlases[0]);
        CHECK_EQUAL(1, atlases[1]);
        CHECK(positions[0] == Vector2f(0.0f, 0.0f));
        CHECK(positions[1] == Vector2f(0.0f, 0.0f));
    }

    TEST(SmallRectangles_ShareOneAtlasInInputOrder)
    {
        dynamic_array<Vector2f> sizes(kMemTempAlloc);
        for (int i = 0; i < 4; ++i)
            sizes.push_back(Vector2f(30.0f, 30.0f));
        dynamic_array<Vector2f> positions(kMemTempAlloc);
        dynamic_array<int> atlases(kMemTempAlloc);
        int atlasCount = 0;
        CHECK(PackAtlases(sizes, 64, 64, 2.0f, positions, atlases, atlasCount, nullptr));
        CHECK_EQUAL(1, atlasCount);
        CHECK(positions[0] == Vector2f(0.0f, 0.0f));
        CHECK(positions[1] == Vector2f(32.0f, 0.0f));
        CHECK(positions[2] == Vector2f(0.0f, 32.0f));
        CHECK(positions[3] == Vector2f(32.0f, 32.0f));
    }

    TEST(EmptySizeList_ReturnsTrueWithNoAtlas)
    {
        dynamic_array<Vector2f> sizes(kMemTempAlloc);
        dynamic_array<Vector2f> positions(kMemTempAlloc);
        dynamic_array<int> atlases(kMemTempAlloc);
        int atlasCount = 5;
        CHECK(PackAtlases(sizes, 64, 64, 0.0f, positions, atlases, atlasCount, nullptr));
        CHECK_EQUAL(0, atlasCount);
    }

    void InvalidArgumentCases(Testing::TestCaseEmitter<float, int, float>& emitter)
    {
        emitter.WithName("NegativePadding").WithValues(-1.0f, 64, 10.0f);
        emitter.WithName("NegativeAtlasSize").WithValues(0.0f, -64, 10.0f);
        emitter.WithName("NaNPadding").WithValues(NAN, 64, 10.0f);
        emitter.WithName("NaNRectangle").WithValues(0.0f, 64, NAN);
        emitter.WithName("InfiniteRectangle").WithValues(0.0f, 64, INFINITY);
        emitter.WithName("NegativeRectangle").WithValues(0.0f, 64, -10.0f);
    }

    PARAMETRIC_TEST(InvalidArguments_ReturnFalseWithNoAtlas, InvalidArgumentCases, float padding, int atlasSize, float rectangleSize)
    {
        dynamic_array<Vector2f> sizes(kMemTempAlloc);
        sizes.push_back(Vector2f(rectangleSize, 10.0f));
        dynamic_array<Vector2f> positions(kMemTempAlloc);
        dynamic_array<int> atlases(kMemTempAlloc);
        int atlasCount = 3;
        CHECK(!PackAtlases(sizes, atlasSize, atlasSize, padding, positions, atlases, atlasCount, nullptr));
        CHECK_EQUAL(0, atlasCount);
    }

    TEST(CancelledPacking_ReturnsFalse)
    {
        dynamic_array<Vector2f> sizes(kMemTempAlloc);
        sizes.push_back(Vector2f(10.0f, 10.0f));
        dynamic_array<Vector2f> positions(kMemTempAlloc);
        dynamic_array<int> atlases(kMemTempAlloc);
        int atlasCount = 0;
        bool cancel = true;
        CHECK(!PackAtlases(sizes, 64, 64, 0.0f, positions, atlases, atlasCount, &cancel));
        CHECK_EQUAL(0, atlasCount);
    }
}

UNIT_TEST_SUITE(TextureAtlasNode)
{
    void EdgeCellCases(Testing::TestCaseEmitter<int, bool>& emitter)
    {
        emitter.WithName("RightAndTopEdges").WithValues(TextureAtlas::Node::kEdgeRight | TextureAtlas::Node::kEdgeTop, true);
        emitter.WithName("LeftAndBottomEdges").WithValues(TextureAtlas::Node::kEdgeLeft | TextureAtlas::Node::kEdgeBottom, false);
        emitter.WithName("RightEdgeOnly").WithValues(int(TextureAtlas::Node::kEdgeRight), false);
        emitter.WithName("AllEdges").WithValues(int(TextureAtlas::Node::kEdgeAll), true);
    }

    PARAMETRIC_TEST(RectangleAsLargeAsTheCell_FitsWithoutPaddingOnlyAtRightAndTopEdges, EdgeCellCases, int edgeFlags, bool fits)
    {
        TextureAtlas::Node cell;
        cell.width = 32.0f;
        cell.height = 32.0f;
        cell.edgeFlags = edgeFlags;
        float width = 32.0f;
        float height = 32.0f;
        TextureAtlas::Node* leaf = cell.Insert(width, height, 2.0f, 2.0f, false, false);
        CHECK_EQUAL(fits, leaf == &cell);
        CHECK_EQUAL(fits, cell.taken);
    }

    TEST(Split_ChildrenShareTheParentsEdges)
    {
        TextureAtlas::Node root;
        root.width = 100.0f;
        root.height = 50.0f;
        root.edgeFlags = TextureAtlas::Node::kEdgeAll;
        float width = 33.0f;
        float height = 50.0f;
        CHECK(root.Insert(width, height, 0.0f, 0.0f, false, false) == root.children[0]);
        const TextureAtlas::Node& left = *root.children[0];
        const TextureAtlas::Node& right = *root.children[1];
        CHECK_EQUAL(33.0f, left.width);
        CHECK_EQUAL(33.0f, right.x);
        CHECK_EQUAL(67.0f, right.width);
        CHECK_EQUAL(TextureAtlas::Node::kEdgeLeft | TextureAtlas::Node::kEdgeBottom | TextureAtlas::Node::kEdgeTop, left.edgeFlags);
        CHECK_EQUAL(TextureAtlas::Node::kEdgeRight | TextureAtlas::Node::kEdgeBottom | TextureAtlas::Node::kEdgeTop, right.edgeFlags);
        CHECK(left.taken);
    }

    TEST(AlignedSplitRoundingUpToTheWholeCell_TakesTheCell)
    {
        TextureAtlas::Node cell;
        cell.width = 24.0f;
        cell.height = 64.0f;
        cell.edgeFlags = TextureAtlas::Node::kEdgeLeft | TextureAtlas::Node::kEdgeBottom;
        float width = 20.0f;
        float height = 60.0f;
        // 20 + 1 aligns up to 24, the cell's own width.
        CHECK(cell.Insert(width, height, 1.0f, 1.0f, true, false) == &cell);
        CHECK(cell.children[0] == nullptr);
    }

    TEST(Reset_DropsChildrenAndFlags)
    {
        TextureAtlas::Node root;
        root.width = 64.0f;
        root.height = 64.0f;
        root.edgeFlags = TextureAtlas::Node::kEdgeAll;
        float width = 8.0f;
        float height = 8.0f;
        CHECK(root.Insert(width, height, 0.0f, 0.0f, false, false) != nullptr);
        CHECK(root.children[0] != nullptr);
        root.Reset();
        CHECK(root.children[0] == nullptr && root.children[1] == nullptr);
        CHECK(!root.taken);
        CHECK_EQUAL(0, root.edgeFlags);
    }

    TEST(IndexSorter_OrdersByModeDescending)
    {
        dynamic_array<std::pair<int, int> > sizes(kMemTempAlloc);
        sizes.push_back(std::make_pair(10, 40)); // area 400
        sizes.push_back(std::make_pair(30, 10)); // area 300
        sizes.push_back(std::make_pair(30, 20)); // area 600
        CHECK(TextureAtlas::IndexSorter(sizes, 0)(2, 0));
        CHECK(TextureAtlas::IndexSorter(sizes, 0)(0, 1));
        CHECK(TextureAtlas::IndexSorter(sizes, 1)(2, 1));
        CHECK(TextureAtlas::IndexSorter(sizes, 1)(1, 0));
        CHECK(TextureAtlas::IndexSorter(sizes, 2)(0, 2));
        CHECK(TextureAtlas::IndexSorter(sizes, 2)(2, 1));
        CHECK(!TextureAtlas::IndexSorter(sizes, 3)(2, 1));
        CHECK(!TextureAtlas::IndexSorter(sizes, 3)(1, 2));
    }
}
