#include "Runtime/Core/Format/ScopedCLocale.h"

namespace
{
    // glibc hands out its built-in "C" locale object here without allocating.
    locale_t GetCLocale()
    {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return cLocale;
    }
}

// A null locale only queries the current one, so a failed newlocale leaves
// the thread as it was.
ScopedCLocale::ScopedCLocale()
    : m_Previous(uselocale(GetCLocale()))
{
}

ScopedCLocale::~ScopedCLocale()
{
    if (m_Previous != locale_t(0))
        uselocale(m_Previous);
}
