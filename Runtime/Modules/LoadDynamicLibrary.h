#pragma once
// Shared libraries opened once per path, and symbol look-up in them. Main
// thread only (start-up and clean-up); nothing here locks.

#include "Runtime/Core/Containers/StringFwd.h"

enum SymbolRequirement
{
    kRequiredSymbol = 0,
    kOptionalSymbol = 1,
};

// The handle of the library at the path, opened with immediate binding and,
// when asked, global symbol visibility. A path opened before gives its handle
// again without asking the system. Null, without a message, when the library
// cannot be opened: the caller reports.
void* LoadDynamicLibrary(const core::string& path, bool globalSymbols);

// The symbol's address or null. A missing required symbol is logged as the
// error "Could not load symbol <name> : <loader's text>"; an optional one is
// silent.
void* LookupSymbol(void* library, const char* name, SymbolRequirement requirement);

// Closes a library opened by LoadDynamicLibrary, however often it was loaded;
// a handle it does not hold (or no longer holds) is ignored.
void UnloadDynamicLibrary(void* library);
