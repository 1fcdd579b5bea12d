#pragma once
// Loading the project-wide managers at start-up. The manager of context
// slot i is object i + 1 of "globalgamemanagers"; object 1 of
// "globalgamemanagers.assets" is the PreloadData listing the assets the
// managers need. Main thread only. Each step answers with an error text,
// empty on success.

#include "Runtime/Core/Containers/String.h"

#include <stdint.h>

class Object;

// The manager of a slot from the file at path: the object already in memory
// or read now; null when the file has no such object or it is not an
// engine object.
Object* LoadManager(const core::string& path, int slot);

// Before graphics exist: player settings, input, build settings, graphics
// and quality settings and the run-on-load manager, each stored in its slot
// and checked against the slot's class; the first wrong or missing one ends
// the step with "Failed to load ...". A class not in this build leaves its
// slot empty and is not checked.
core::string PlayerLoadSettingsAndInput(const core::string& path);

// With graphics: every global slot whose bit is set in slotMask and whose
// class is in this build (no class check), then the assets the PreloadData
// lists and the rest of the assets file.
core::string PlayerLoadGlobalManagers(const core::string& managersPath, const core::string& assetsPath, uint32_t slotMask);
