#pragma once
// Names the function at a code address from the symbol table of the object
// file it was loaded from (the full table, else the dynamic one), using only
// _dl_find_object, open, pread and close and no memory of its own: safe in a
// signal handler, also when the crash happened inside malloc.

#include <stddef.h>

// Writes the raw (mangled) name of the function whose code holds address
// into name (terminated, cut to size) and returns true; false when no
// loaded object holds the address or its files name no function there.
bool LookUpElfFunctionName(const void* address, char* name, size_t size);
