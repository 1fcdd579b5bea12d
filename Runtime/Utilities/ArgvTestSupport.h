#pragma once
// Test support only: the process's command line with more arguments
// appended for the length of a scope, then the previous one again.

#include "Runtime/Utilities/Argv.h"

#include <initializer_list>
#include <vector>

struct ScopedExtraArguments
{
    explicit ScopedExtraArguments(std::initializer_list<const char*> extra)
        : previousCount(GetArgc())
        , previousArguments(GetArgv())
    {
        for (int i = 0; i < previousCount; ++i)
            pointers.push_back(previousArguments[i]);
        for (const char* argument : extra)
            pointers.push_back(argument);
        SetupArgv(int(pointers.size()), pointers.data());
    }
    ~ScopedExtraArguments() { SetupArgv(previousCount, previousArguments); }

    ScopedExtraArguments(const ScopedExtraArguments&) = delete;
    ScopedExtraArguments& operator=(const ScopedExtraArguments&) = delete;

    int previousCount;
    const char** previousArguments;
    std::vector<const char*> pointers;
};
