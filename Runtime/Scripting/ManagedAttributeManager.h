#pragma once
// The process-wide record of what the attribute scanner learnt about managed
// classes. Created by engine initialisation without graphics, freed by the
// engine clean-up.

class ManagedAttributeManager
{
public:
    // Once; a second call keeps the first manager.
    static void InitializeClass();
    static void CleanupClass();
};

// Null before InitializeClass and after CleanupClass.
ManagedAttributeManager* GetManagedAttributeManager();
