#pragma once
// The interface registry as native plug-ins see it. Shared with separately
// compiled C and C++ plug-ins: field order and widths are fixed.
//
// Interface records are plain tables of C-callable functions under 128-bit
// identifiers. A plug-in receives IOzmarInterfaces in its load entry point
// and looks up the records it needs, usually once.

#include <stdint.h>

#ifdef __cplusplus
// Ordered by the high word, then the low word, both unsigned. The copy
// constructor is user-provided on purpose: the type is then not trivially
// copyable, and a C++ caller passes it by value as a pointer to its own
// 16-byte copy, which is the form the C declarations below spell out.
struct OzmarInterfaceGUID
{
    OzmarInterfaceGUID() : m_GUIDHigh(0), m_GUIDLow(0) {}
    OzmarInterfaceGUID(uint64_t high, uint64_t low) : m_GUIDHigh(high), m_GUIDLow(low) {}
    OzmarInterfaceGUID(const OzmarInterfaceGUID& other) : m_GUIDHigh(other.m_GUIDHigh), m_GUIDLow(other.m_GUIDLow) {}
    OzmarInterfaceGUID& operator=(const OzmarInterfaceGUID& other)
    {
        m_GUIDHigh = other.m_GUIDHigh;
        m_GUIDLow = other.m_GUIDLow;
        return *this;
    }

    uint64_t m_GUIDHigh;
    uint64_t m_GUIDLow;
};

inline bool operator==(const OzmarInterfaceGUID& a, const OzmarInterfaceGUID& b)
{
    return a.m_GUIDHigh == b.m_GUIDHigh && a.m_GUIDLow == b.m_GUIDLow;
}
inline bool operator!=(const OzmarInterfaceGUID& a, const OzmarInterfaceGUID& b) { return !(a == b); }
inline bool operator<(const OzmarInterfaceGUID& a, const OzmarInterfaceGUID& b)
{
    return a.m_GUIDHigh != b.m_GUIDHigh ? a.m_GUIDHigh < b.m_GUIDHigh : a.m_GUIDLow < b.m_GUIDLow;
}
#else
typedef struct OzmarInterfaceGUID
{
    uint64_t m_GUIDHigh;
    uint64_t m_GUIDLow;
} OzmarInterfaceGUID;
#endif

// The opaque type of every interface record.
typedef struct IOzmarInterface IOzmarInterface;

// Slots 1 and 2 take the identifier the way it travels: C++ callers write it
// by value, C callers pass the address of their copy. Slots 3 and 4 take the
// two words for callers that cannot build the structure.
typedef struct IOzmarInterfaces
{
#ifdef __cplusplus
    IOzmarInterface* (*GetInterface)(OzmarInterfaceGUID guid);
    void (*RegisterInterface)(OzmarInterfaceGUID guid, IOzmarInterface* ptr);
#else
    IOzmarInterface* (*GetInterface)(const OzmarInterfaceGUID* guid);
    void (*RegisterInterface)(const OzmarInterfaceGUID* guid, IOzmarInterface* ptr);
#endif
    IOzmarInterface* (*GetInterfaceSplit)(uint64_t guidHigh, uint64_t guidLow);
    void (*RegisterInterfaceSplit)(uint64_t guidHigh, uint64_t guidLow, IOzmarInterface* ptr);
} IOzmarInterfaces;
