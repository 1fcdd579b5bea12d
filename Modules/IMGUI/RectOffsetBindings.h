#pragma once
// The native side of the script class RectOffset: the insets its script
// object owns, made by the constructor and freed by the finalizer, and the
// four members scripts reach.

struct RectOffset;

namespace RectOffsetBindings
{
    // All zero, on the engine heap; lives until InternalDestroy, which
    // ignores null.
    RectOffset* InternalCreate();
    void InternalDestroy(RectOffset* offset);
}

// The internal calls of "OzmarEngine.RectOffset"; a receiver without its
// insets raises a null reference exception.
void RegisterRectOffsetBindings();
