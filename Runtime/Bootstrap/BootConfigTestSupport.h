#pragma once
// Test support: gives the process-wide boot configuration the keys of a text
// and a command line for the lifetime of the object, and puts the former
// contents back afterwards.

#include "Runtime/Bootstrap/BootConfigData.h"

#include <stddef.h>

class ScopedGlobalBootConfig
{
public:
    explicit ScopedGlobalBootConfig(const char* text, const char** arguments = nullptr, size_t argumentCount = 0);
    ~ScopedGlobalBootConfig();

    ScopedGlobalBootConfig(const ScopedGlobalBootConfig&) = delete;
    ScopedGlobalBootConfig& operator=(const ScopedGlobalBootConfig&) = delete;

private:
    BootConfig::Data m_Saved;
};
