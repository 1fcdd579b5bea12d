#pragma once
// What a domain reload does to every host of a managed instance: before the
// managed classes go, each host deflates its managed data (the instance is
// released) and is listed, so that the reload can restore it afterwards.
// Main thread.

#include "Runtime/Profiler/Profiler.h"

struct DomainReloadingData;

namespace SerializableManagedRefsUtilities
{
    // Empties data.savedObjects, then lists each host, in the order of the
    // live-object registry, after calling its BackupAndDeflateManagedReferences.
    void BackupAndDeflateAll(DomainReloadingData& data);
}

// The reload's samples of hosts: the back-up above, and the restore and
// awake phases that follow the reload.
extern profiling::Marker gBackupScriptedObjectsMarker;
extern profiling::Marker gRestoreManagedReferencesMarker;
extern profiling::Marker gAwakeScriptedObjectsMarker;
