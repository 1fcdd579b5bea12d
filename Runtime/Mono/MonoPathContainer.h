#pragma once
// The process-wide list of assembly search folders, set by the runtime
// start-up and read by the runtime manager by index until clean-up. Main
// thread.

#include "Runtime/Core/Containers/String.h"

#include <vector>

class MonoPathContainer
{
public:
    // Creates the list empty (a second call keeps it).
    static void StaticInitialize();
    static void StaticDestroy();
    // Replaces the contents; the list must exist.
    static void SetMonoPaths(const std::vector<core::string>& folders);
    // Empty while there is no list.
    static const std::vector<core::string>& GetMonoPaths();
};

// The search-folder list becomes exactly `folders`.
void StoreGlobalMonoPaths(const std::vector<core::string>& folders);
