#include "Runtime/Math/Vector4.h"

// Constant-initialised, so they hold their values before any engine code runs.
const Vector4f Vector4f::zero(0.0f, 0.0f, 0.0f, 0.0f);
const Vector4f Vector4f::one(1.0f, 1.0f, 1.0f, 1.0f);
const Vector4f Vector4f::infinityVec(Vector4f::infinity, Vector4f::infinity, Vector4f::infinity, Vector4f::infinity);
