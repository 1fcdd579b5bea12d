#include "Runtime/Geometry/TextureAtlas.h"

#include "Runtime/Utilities/BitUtility.h"
#include "Runtime/Utilities/qsort_internal.h"

#include <algorithm>
#include <math.h>

namespace TextureAtlas
{
    Node::~Node()
    {
        delete children[0];
        delete children[1];
    }

    void Node::Reset()
    {
        delete children[0];
        delete children[1];
        children[0] = nullptr;
        children[1] = nullptr;
        taken = false;
        edgeFlags = 0;
    }

    namespace
    {
        // The split offset; aligned splits keep block-compressed cells on
        // whole 4x4 blocks.
        float SplitOffset(float size, float padding, bool alignTo4)
        {
            const float offset = size + padding;
            if (!alignTo4)
                return offset;
            return float((int(offset) + 3) & ~3);
        }

        void SetCell(Node& node, float x, float y, float width, float height, int edgeFlags)
        {
            node.x = x;
            node.y = y;
            node.width = width;
            node.height = height;
            node.edgeFlags = edgeFlags;
        }
    }

    Node* Node::Insert(float& rectWidth, float& rectHeight, float paddingX, float paddingY, bool alignTo4, bool shrinkToFit)
    {
        Node* node = this;
        for (;;)
        {
            if (node->children[0] != nullptr)
            {
                if (Node* found = node->children[0]->Insert(rectWidth, rectHeight, paddingX, paddingY, alignTo4, shrinkToFit))
                    return found;
                node = node->children[1];
                continue;
            }
            if (node->taken)
                return nullptr;

            const int flags = node->edgeFlags;
            if (shrinkToFit)
            {
                const bool spansWidth = (flags & (kEdgeLeft | kEdgeRight)) == (kEdgeLeft | kEdgeRight);
                const bool spansHeight = (flags & (kEdgeBottom | kEdgeTop)) == (kEdgeBottom | kEdgeTop);
                const float factorX = spansWidth && rectWidth > node->width ? node->width / rectWidth : 1.0f;
                const float factorY = spansHeight && rectHeight > node->height ? node->height / rectHeight : 1.0f;
                const float factor = std::min(factorX, factorY);
                rectWidth *= factor;
                rectHeight *= factor;
            }

            // Half a pixel of tolerance; at the right and top atlas edges the
            // padding may be given up.
            if (rectWidth > node->width - paddingX + 0.5f)
            {
                if ((flags & kEdgeRight) == 0 || rectWidth > node->width)
                    return nullptr;
                paddingX = node->width - rectWidth;
            }
            if (rectHeight > node->height - paddingY + 0.5f)
            {
                if ((flags & kEdgeTop) == 0 || rectHeight > node->height)
                    return nullptr;
                paddingY = node->height - rectHeight;
            }

            const float leftoverX = node->width - rectWidth;
            const float leftoverY = node->height - rectHeight;
            const bool snug = leftoverX <= std::max(2.0f * paddingX, 0.00001f) && leftoverY <= std::max(2.0f * paddingY, 0.00001f);
            if (snug || (alignTo4 && leftoverX < 4.0f && leftoverY < 4.0f))
            {
                node->taken = true;
                return node;
            }

            const bool splitVertically = leftoverX > leftoverY;
            const float offset = splitVertically ? SplitOffset(rectWidth, paddingX, alignTo4) : SplitOffset(rectHeight, paddingY, alignTo4);
            // An aligned offset can round up to the whole cell; splitting
            // would then make the same cell again, forever. The rectangle
            // passed the fit test, so the cell takes it.
            if (offset >= (splitVertically ? node->width : node->height))
            {
                node->taken = true;
                return node;
            }

            Node* first = new Node();
            Node* second = new Node();
            node->children[0] = first;
            node->children[1] = second;
            // Sizes as differences of edge coordinates, so the children tile
            // the parent exactly in floating point.
            if (splitVertically)
            {
                const float split = node->x + offset;
                const int shared = flags & (kEdgeBottom | kEdgeTop);
                SetCell(*first, node->x, node->y, split - node->x, node->height, shared | (flags & kEdgeLeft));
                SetCell(*second, split, node->y, (node->x + node->width) - split, node->height, shared | (flags & kEdgeRight));
            }
            else
            {
                const float split = node->y + offset;
                const int shared = flags & (kEdgeLeft | kEdgeRight);
                SetCell(*first, node->x, node->y, node->width, split - node->y, shared | (flags & kEdgeBottom));
                SetCell(*second, node->x, split, node->width, (node->y + node->height) - split, shared | (flags & kEdgeTop));
            }
            node = first;
        }
    }

    bool IndexSorter::operator()(int a, int b) const
    {
        const std::pair<int, int>& sizeA = sizes[a];
        const std::pair<int, int>& sizeB = sizes[b];
        switch (mode)
        {
            case 0:
                return int64_t(sizeA.first) * sizeA.second > int64_t(sizeB.first) * sizeB.second;
            case 1:
                return sizeA.first != sizeB.first ? sizeA.first > sizeB.first : sizeA.second > sizeB.second;
            case 2:
                return sizeA.second != sizeB.second ? sizeA.second > sizeB.second : sizeA.first > sizeB.first;
            default:
                return false;
        }
    }
}

using TextureAtlas::Node;

namespace
{
    void ResetRoot(Node& root, int width, int height)
    {
        root.Reset();
        root.x = 0.0f;
        root.y = 0.0f;
        root.width = float(width);
        root.height = float(height);
        root.edgeFlags = Node::kEdgeAll;
    }

    void ReleaseRoots(dynamic_array<Node>& roots)
    {
        for (Node& root : roots)
            root.Reset();
        roots.clear_dealloc();
    }

    bool IsValidRectangleSize(const Vector2f& size)
    {
        return isfinite(size.x) && isfinite(size.y) && size.x >= 0.0f && size.y >= 0.0f;
    }
}

bool PackAtlases(dynamic_array<Vector2f>& sizes, int atlasWidth, int atlasHeight, float padding,
    dynamic_array<Vector2f>& outPositions, dynamic_array<int>& outAtlasIndex, int& atlasCount, bool* cancel)
{
    atlasCount = 0;
    if (!(padding >= 0.0f) || !isfinite(padding) || atlasWidth < 0 || atlasHeight < 0)
        return false;
    if (sizes.empty())
        return true;
    // A NaN, infinite or negative size would split cells forever.
    if (!std::all_of(sizes.begin(), sizes.end(), IsValidRectangleSize))
        return false;

    const size_t count = sizes.size();
    outPositions.resize_uninitialized(count);
    outAtlasIndex.resize_uninitialized(count);

    dynamic_array<Node> roots(kMemDynamicArray);
    for (size_t i = 0; i < count; ++i)
    {
        for (size_t atlas = 0;; ++atlas)
        {
            if (cancel != nullptr && *cancel)
            {
                ReleaseRoots(roots);
                return false;
            }
            if (atlas == roots.size())
                ResetRoot(roots.emplace_back(), atlasWidth, atlasHeight);
            // A fresh atlas takes any rectangle once it is shrunk to fit.
            if (const Node* leaf = roots[atlas].Insert(sizes[i].x, sizes[i].y, padding, padding, false, true))
            {
                outPositions[i] = Vector2f(leaf->x, leaf->y);
                outAtlasIndex[i] = int(atlas);
                break;
            }
        }
    }

    atlasCount = int(roots.size());
    ReleaseRoots(roots);
    return true;
}

namespace
{
    const int kMaxShrinkPasses = 100;

    // Image data may only be packed into a format every texture can be
    // copied into block by block; the rest goes to RGBA32.
    TextureFormat InitialAtlasFormat(TextureFormat format)
    {
        switch (format)
        {
            case kTexFormatARGB4444:
            case kTexFormatDXT1:
            case kTexFormatDXT5:
            case kTexFormatRGBA4444:
            case kTexFormatETC_RGB4:
            case kTexFormatETC2_RGB:
            case kTexFormatETC2_RGBA8:
                return format;
            default:
                return kTexFormatRGBA32;
        }
    }

    TextureFormat MergeAtlasFormat(TextureFormat candidate, TextureFormat texture)
    {
        switch (candidate)
        {
            case kTexFormatARGB4444:
            case kTexFormatRGBA4444:
                return texture == kTexFormatARGB4444 || texture == kTexFormatRGBA4444 ? candidate : kTexFormatRGBA32;
            case kTexFormatDXT1:
                return texture == kTexFormatDXT1 || texture == kTexFormatDXT5 ? texture : kTexFormatRGBA32;
            case kTexFormatDXT5:
                return texture == kTexFormatDXT1 || texture == kTexFormatDXT5 ? candidate : kTexFormatRGBA32;
            case kTexFormatETC_RGB4:
                return texture == kTexFormatETC_RGB4 || texture == kTexFormatETC2_RGB || texture == kTexFormatETC2_RGBA8 ? texture : kTexFormatRGBA32;
            case kTexFormatETC2_RGB:
                if (texture == kTexFormatETC2_RGBA8)
                    return texture;
                return texture == kTexFormatETC_RGB4 || texture == kTexFormatETC2_RGB ? candidate : kTexFormatRGBA32;
            case kTexFormatETC2_RGBA8:
                return texture == kTexFormatETC_RGB4 || texture == kTexFormatETC2_RGB || texture == kTexFormatETC2_RGBA8 ? candidate : kTexFormatRGBA32;
            default:
                return kTexFormatRGBA32;
        }
    }

    int HalveToFit(int size, int maximum)
    {
        while (size > maximum && size > 4)
            size >>= 1;
        return size;
    }

    // The smallest power of two not below value, at least 1.
    int CeilPowerOfTwo(int64_t value)
    {
        if (value <= 1)
            return 1;
        if (value > (int64_t(1) << 30))
            return 1 << 30;
        return int(NextPowerOfTwo(uint32_t(value)));
    }

    // Tries the three sort orders on one atlas size; true when one of them
    // places every texture.
    bool TryPack(int width, int height, const dynamic_array<std::pair<int, int> >& sizes, int padding, bool alignTo4,
        Node& root, dynamic_array<int>& order, dynamic_array<const Node*>& leaves)
    {
        for (int mode = 0; mode < 3; ++mode)
        {
            ResetRoot(root, width, height);
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = int(i);
            qsort_internal::QSort(order.begin(), order.end(), int64_t(order.size()), TextureAtlas::IndexSorter(sizes, mode));

            bool placedAll = true;
            for (int index : order)
            {
                float packedWidth = float(sizes[index].first);
                float packedHeight = float(sizes[index].second);
                leaves[index] = root.Insert(packedWidth, packedHeight, float(padding), float(padding), alignTo4, false);
                if (leaves[index] == nullptr)
                {
                    placedAll = false;
                    break;
                }
            }
            if (placedAll)
                return true;
        }
        return false;
    }
}

bool PackTextureAtlasLayout(int maxAtlasSize, int textureCount, const TextureAtlasSource* textures, int padding,
    RectT<float>* outRects, TextureAtlasLayout& layout)
{
    // Nothing to pack is no atlas (the size estimate would divide by zero).
    if (textureCount <= 0 || textures == nullptr)
        return false;

    const int maximum = maxAtlasSize > 7 ? CeilPowerOfTwo(maxAtlasSize) : 8;

    TextureFormat format = InitialAtlasFormat(textures[0].format == kTexFormatNone ? kTexFormatRGBA32 : textures[0].format);
    dynamic_array<std::pair<int, int> > sizes(kMemTempAlloc);
    sizes.resize_uninitialized(textureCount);
    int withMipMaps = 0;
    for (int i = 0; i < textureCount; ++i)
    {
        const TextureAtlasSource& texture = textures[i];
        sizes[i].first = HalveToFit(std::max(texture.width, 0), maximum);
        sizes[i].second = HalveToFit(std::max(texture.height, 0), maximum);
        if (sizes[i].first != texture.width || sizes[i].second != texture.height)
            format = kTexFormatRGBA32;
        format = MergeAtlasFormat(format, texture.format == kTexFormatNone ? kTexFormatARGB32 : texture.format);
        if (texture.hasMipMap)
            ++withMipMaps;
    }
    const bool mipMaps = withMipMaps > 0;
    if (mipMaps && withMipMaps < textureCount && IsAnyCompressedTextureFormat(format))
        format = kTexFormatRGBA32;

    int64_t area = 0;
    int largestWidth = 0;
    int largestHeight = 0;
    for (const std::pair<int, int>& size : sizes)
    {
        area += int64_t(size.first) * size.second;
        largestWidth = std::max(largestWidth, size.first);
        largestHeight = std::max(largestHeight, size.second);
    }
    int width = std::min(maximum, CeilPowerOfTwo(std::max(int64_t(sqrt(double(area))), int64_t(largestWidth))));
    int height = std::min(maximum, CeilPowerOfTwo(std::max(area / width, int64_t(largestHeight))));

    Node root;
    dynamic_array<int> order(kMemTempAlloc);
    order.resize_uninitialized(textureCount);
    dynamic_array<const Node*> leaves(kMemDynamicArray);
    leaves.resize_initialized(textureCount, nullptr);

    int shrinkPasses = 0;
    while (!TryPack(width, height, sizes, padding, IsCompressedBlockTextureFormat(format), root, order, leaves))
    {
        if (width < maximum)
        {
            if (height >= maximum || width < height)
                width *= 2;
            else
                height *= 2;
        }
        else if (height < maximum)
        {
            height *= 2;
        }
        else
        {
            for (std::pair<int, int>& size : sizes)
            {
                if (size.first > 4 && size.second > 4)
                {
                    size.first = (size.first * 3) >> 2;
                    size.second = (size.second * 3) >> 2;
                }
            }
            if (IsCompressedBlockTextureFormat(format))
                format = kTexFormatRGBA32;
            if (++shrinkPasses >= kMaxShrinkPasses)
            {
                root.Reset();
                return false;
            }
        }
    }

    layout.width = width;
    layout.height = height;
    layout.format = format;
    layout.mipMaps = mipMaps;
    layout.order = order;
    layout.positions.resize_uninitialized(textureCount);
    layout.packedSizes = sizes;
    for (int i = 0; i < textureCount; ++i)
    {
        const float x = leaves[i]->x;
        const float y = leaves[i]->y;
        const float w = float(sizes[i].first);
        const float h = float(sizes[i].second);
        layout.positions[i] = Vector2f(x, y);
        outRects[i] = RectT<float>(x / width, y / height, (w + x) / width - x / width, (h + y) / height - y / height);
    }
    root.Reset();
    return true;
}
