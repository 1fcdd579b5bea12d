#include "PlatformDependent/Linux/ControllerMapping.h"

namespace
{
    // Indexed by SDL's button numbers A, B, X, Y, back, guide, start, left
    // stick, right stick, left shoulder, right shoulder.
    const int kLegacyButtons[] = { 0, 1, 2, 3, 6, 8, 7, 9, 10, 4, 5 };
    // Left x, left y, right x, right y, left trigger, right trigger; SDL's
    // buttons 6 to 10 share the numbering and have no axis; then d-pad up,
    // down, left, right.
    const int kLegacyAxes[] = { 0, 1, 3, 4, 2, 5, -1, -1, -1, -1, -1, 7, 7, 6, 6 };

    template<int Count>
    int Lookup(const int (&table)[Count], int index)
    {
        return index >= 0 && index < Count ? table[index] : -1;
    }
}

int SDLControllerButtonToOzmarControllerButton(int button)
{
    return Lookup(kLegacyButtons, button);
}

int SDLControllerAxisToOzmarControllerAxis(int axis)
{
    return Lookup(kLegacyAxes, axis);
}

bool IsDPad(int button)
{
    return button >= 11 && button <= 14;
}
