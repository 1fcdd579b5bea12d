#pragma once
// Rectangle packing into power-of-two atlases with a tree of two-way splits.
// PackAtlases places bare sizes into as many fixed-size atlases as needed;
// PackTextureAtlasLayout chooses the size, format and rectangles of one
// texture atlas (the pixel copy into the atlas texture builds on it). Runs on
// the calling thread and keeps nothing between calls.

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <utility>

namespace TextureAtlas
{
    // One cell of the partition tree. The children are allocated one by one
    // with new and owned by their parent.
    struct Node
    {
        enum EdgeFlags
        {
            kEdgeLeft = 1,
            kEdgeRight = 2,
            kEdgeBottom = 4,
            kEdgeTop = 8,
            kEdgeAll = 15,
        };

        Node* children[2] = { nullptr, nullptr }; // both null for a leaf
        float x = 0.0f, y = 0.0f; // lower-left corner in atlas pixels
        float width = 0.0f, height = 0.0f;
        bool taken = false;
        int edgeFlags = 0; // the atlas edges the cell touches

        Node() = default;
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;
        ~Node();

        // Drops the children and clears the cell; the caller sets the
        // rectangle and flags again.
        void Reset();

        // The leaf that now holds a width x height rectangle, or null. With
        // shrinkToFit a rectangle wider or taller than a leaf spanning the
        // whole atlas is scaled down in place, keeping its aspect.
        Node* Insert(float& width, float& height, float paddingX, float paddingY, bool alignTo4, bool shrinkToFit);
    };

    // Orders texture indices for a descending sort. Modes: 0 area, 1 width
    // then height, 2 height then width; any other mode orders nothing.
    struct IndexSorter
    {
        const dynamic_array<std::pair<int, int> >& sizes;
        int mode;

        IndexSorter(const dynamic_array<std::pair<int, int> >& inSizes, int inMode) : sizes(inSizes), mode(inMode) {}
        bool operator()(int a, int b) const;
    };
}

// Places every size, in input order, into the first atlas of atlasWidth x
// atlasHeight that takes it, opening atlases as needed; sizes larger than an
// atlas are shrunk in place. False (atlasCount 0) for a negative or non-finite
// padding, atlas size or rectangle size, or when *cancel becomes true.
bool PackAtlases(dynamic_array<Vector2f>& sizes, int atlasWidth, int atlasHeight, float padding,
    dynamic_array<Vector2f>& outPositions, dynamic_array<int>& outAtlasIndex, int& atlasCount, bool* cancel);

// What the packer needs to know of one texture.
struct TextureAtlasSource
{
    int width; // of the top image data
    int height;
    TextureFormat format; // of the image data, else the stored one (kTexFormatNone when unset)
    bool hasMipMap;
};

struct TextureAtlasLayout
{
    int width = 0;
    int height = 0;
    // The packed format; 16-bit formats still need the device's choice
    // between ARGB4444, RGBA4444 and RGBA32.
    TextureFormat format = kTexFormatRGBA32;
    bool mipMaps = false;
    // Texture indices in the order they were packed (and are copied).
    dynamic_array<int> order;
    // Per texture: the leaf corner and the packed (possibly reduced) size.
    dynamic_array<Vector2f> positions;
    dynamic_array<std::pair<int, int> > packedSizes;
};

// Packs the textures into one atlas of at most maxAtlasSize (a power of two,
// at least 8) on a side, halving or shrinking textures that do not fit, and
// writes each texture's rectangle in normalized atlas coordinates. False for
// an empty list, or when nothing fits after 100 shrink passes.
bool PackTextureAtlasLayout(int maxAtlasSize, int textureCount, const TextureAtlasSource* textures, int padding,
    RectT<float>* outRects, TextureAtlasLayout& layout);
