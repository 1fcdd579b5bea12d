#pragma once
// Value types shared by the graphics device and its callers.

// How a range of indices forms primitives.
enum GfxPrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5
};
