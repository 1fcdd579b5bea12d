#pragma once
// Axis-aligned rectangle: x and y are the minimum corner.

#include "Runtime/Math/FloatConversion.h"

template<class T>
class RectT
{
public:
    T x, y, width, height;

    RectT() = default;
    constexpr RectT(T inX, T inY, T inWidth, T inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    T GetXMax() const { return x + width; }
    T GetYMax() const { return y + height; }

    // No area: width or height at most 0.00001.
    bool IsEmpty() const { return width <= 0.00001f || height <= 0.00001f; }

    bool operator==(const RectT& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool operator!=(const RectT& r) const { return !(*this == r); }

    static const char* GetTypeString();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }
};

typedef RectT<float> Rectf;

template<>
inline const char* RectT<float>::GetTypeString() { return "Rectf"; }
template<>
inline const char* RectT<int>::GetTypeString() { return "RectInt"; }

// Each field within 0.000001.
inline bool CompareApproximately(const Rectf& a, const Rectf& b)
{
    return CompareApproximately(a.x, b.x) && CompareApproximately(a.y, b.y)
        && CompareApproximately(a.width, b.width) && CompareApproximately(a.height, b.height);
}

// From the larger minimum to the smaller maximum on each axis; rectangles that
// do not overlap give one that IsEmpty reports empty.
inline Rectf IntersectRects(const Rectf& a, const Rectf& b)
{
    const float xMin = a.x > b.x ? a.x : b.x;
    const float yMin = a.y > b.y ? a.y : b.y;
    const float xMax = a.GetXMax() < b.GetXMax() ? a.GetXMax() : b.GetXMax();
    const float yMax = a.GetYMax() < b.GetYMax() ? a.GetYMax() : b.GetYMax();
    return Rectf(xMin, yMin, xMax - xMin, yMax - yMin);
}
