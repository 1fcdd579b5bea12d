#pragma once
// Internal to the Linux user folders, visible for their tests.

namespace UserDataPathsInternal
{
    // Forgets the kept configuration and temporary bases, as in a freshly
    // started process.
    void ResetCachesForTests();
}
