#pragma once
// Used only inside Runtime/Core/Format. While it lives, the calling thread
// formats in the "C" locale whatever the process locale is, so printed
// numbers always use '.' and never group digits.

#include <locale.h>

class ScopedCLocale
{
public:
    ScopedCLocale();
    ~ScopedCLocale();

    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t m_Previous;
};
