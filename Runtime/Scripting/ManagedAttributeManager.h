#pragma once
// The process-wide record of what the attribute scanner learnt about managed
// classes: the components a script requires, the base class that allows one
// instance per game object, and the default execution order. Each answer is
// computed once per class and kept until the scripting domain reloads
// (class handles change then). Created by engine initialisation without
// graphics, freed by the engine clean-up. Main thread; no lock.

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class ManagedAttributeManager
{
public:
    ManagedAttributeManager();
    ~ManagedAttributeManager();

    // Once; a second call keeps the first manager.
    static void InitializeClass();
    static void CleanupClass();

    // The classes the RequireComponent attributes of the class and of each
    // of its bases name, in walk order, duplicates kept; null types skipped.
    void GetRequiredComponents(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& result);
    // The class closest to the root, among the class and its bases, that
    // carries DisallowMultipleComponent; null when none does.
    ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass);
    // The class's own DefaultExecutionOrder, 0 without one.
    int GetDefaultExecutionOrder(ScriptingClassPtr klass);

    // Empties all three caches.
    static void ClearCaches();

    ManagedAttributeManager(const ManagedAttributeManager&) = delete;
    ManagedAttributeManager& operator=(const ManagedAttributeManager&) = delete;
};

// Null before InitializeClass and after CleanupClass.
ManagedAttributeManager* GetManagedAttributeManager();
