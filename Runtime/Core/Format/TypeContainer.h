#pragma once
// The type registry's records as formatting uses them: one record per type,
// at a fixed address for the whole run, compared by address and never read.
// The object model gives RTTI its descriptor when it lands; until then the
// record is empty and only its identity counts.

struct RTTI
{
};

namespace Ozmar
{
    // A type record as callers see it; the same object as the RTTI record.
    class Type;
}

template<typename T>
struct TypeContainer
{
    static RTTI rtti;
};

template<typename T>
RTTI TypeContainer<T>::rtti;

template<typename T>
inline const Ozmar::Type* TypeOf()
{
    return reinterpret_cast<const Ozmar::Type*>(&TypeContainer<T>::rtti);
}
