#pragma once
// Start-up and clean-up of what reading serialized files needs besides the
// persistent manager: the table from identifiers of deprecated classes to
// those of the classes that replace them, built from the registered types.

class SerializedFileManager
{
public:
    // Once at engine start-up, after the classes are registered.
    static void Initialize();
    // At engine clean-up: empties the table and frees it.
    static void Cleanup();
    // Between Initialize and Cleanup.
    static bool IsInitialized();
};
