#pragma once
// The three rules of which components may share a game object: the types a
// component needs beside it, the types it cannot coexist with, and the
// exact types of which a game object may hold several. Requirements and
// conflicts hold for a type's whole subtree (every collider needs a
// transform because Collider does); permission for several instances only
// for the listed type itself.
//
// The tables are filled on the first query from the core module's and the
// loaded modules' required-component pairs and a fixed list of conflicts
// and multi-instance classes; pairs that name a class this build lacks are
// skipped. Modules loaded after the first query do not contribute. Main
// thread only; the first query fills the tables without a lock.

#include "Runtime/Utilities/dynamic_array.h"

struct ModuleSpec;

namespace Ozmar
{
    class Type;
}

// Sorted by runtime type index, no duplicates.
typedef dynamic_array<const Ozmar::Type*> ComponentTypeSet;

// Registered types only; a type never mentioned answers an empty set.
const ComponentTypeSet& FindRequiredComponentsForComponent(const Ozmar::Type* type);
const ComponentTypeSet& FindConflictingComponents(const Ozmar::Type* type);
// Whether exactly this type is on the multiple-inclusion set.
bool DoesComponentAllowMultipleInclusion(const Ozmar::Type* type);

// Fills the tables once (the flag is set first): the core module's pairs,
// every loaded module's pairs in the module manager's order, then the fixed
// conflict and multiple-inclusion lists.
void InitComponentRequirements();
// Each pair (C, R) adds R to the required set of C's subtree.
void InitComponentRequirementsForModuleSpec(const ModuleSpec& spec);
// B joins the conflict set of A's subtree. One direction only.
void AddConflictingClassIMPL(const Ozmar::Type* type, const Ozmar::Type* conflicting);
// Exactly this type.
void AddAllowsMultipleInclusionIMPL(const Ozmar::Type* type);
// Drops the tables and clears the flag; the next query fills them again.
void CleanupComponentRequirements();
