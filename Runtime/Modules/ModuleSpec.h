#pragma once
// A module's description as the build's tables give it: the module's
// required-component pairs, which the object model reads when it builds the
// component requirements.

#include <stdint.h>

namespace Ozmar
{
    class Type;
}

// Whenever component is on a game object, required must be there too. Both
// are the classes' static type records.
struct RequireComponentSpec
{
    const Ozmar::Type* component;
    const Ozmar::Type* required;
};

struct ModuleSpec
{
    const RequireComponentSpec* entries; // null when the module has none
    uint64_t count; // entries, not bytes
};
