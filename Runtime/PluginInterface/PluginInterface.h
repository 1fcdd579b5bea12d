#pragma once
// The registry of native plug-in interfaces: 128-bit identifiers to interface
// records. Engine modules register their records at start-up and plug-ins get
// the registry in their load entry point; both go through the same four
// slots of the one IOzmarInterfaces record.
//
// No lock: registrations happen on the main thread during start-up and
// plug-in loading; lookups afterwards, from any thread.

#include "Runtime/PluginInterface/Headers/IOzmarInterface.h"

// The registry's record. Valid from process start; its slots are filled by
// the start-up hook (order -10, before every registration).
IOzmarInterfaces* GetOzmarInterfaces();

// The start-up hook and its clean-up: create the empty map and fill the slots;
// destroy the map (never the records, which belong to whoever registered them).
void StaticInitializeIOzmarInterfaces(void* userData);
void StaticCleanupIOzmarInterfaces(void* userData);

// The slots. A registration under an identifier already present changes
// nothing; a null record is stored like any other. Lookups of identifiers
// never registered give null.
IOzmarInterface* GetInterfaceImpl(OzmarInterfaceGUID guid);
void RegisterInterfaceImpl(OzmarInterfaceGUID guid, IOzmarInterface* ptr);
IOzmarInterface* GetInterfaceSplitImpl(uint64_t guidHigh, uint64_t guidLow);
void RegisterInterfaceSplitImpl(uint64_t guidHigh, uint64_t guidLow, IOzmarInterface* ptr);

// Order numbers of the start-up hooks that create the registry and fill it.
enum
{
    kPluginInterfaceRegistryInitializeOrder = -10,
    kPluginInterfaceRecordsInitializeOrder = 0
};
