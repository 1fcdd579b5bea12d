#include "Runtime/PluginInterface/PluginInterface.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <map>

namespace
{
    typedef std::pair<const OzmarInterfaceGUID, IOzmarInterface*> InterfaceEntry;
    typedef std::map<OzmarInterfaceGUID, IOzmarInterface*, std::less<OzmarInterfaceGUID>, stl_allocator<InterfaceEntry, kMemPermanentId> > InterfaceMap;

    IOzmarInterfaces s_Interfaces;
    // Null before the start-up hook and after the clean-up.
    InterfaceMap* s_InterfaceMap;

    RegisterRuntimeInitializeAndCleanup s_RegisterInterfaces(&StaticInitializeIOzmarInterfaces, &StaticCleanupIOzmarInterfaces,
        kPluginInterfaceRegistryInitializeOrder);
}

IOzmarInterfaces* GetOzmarInterfaces()
{
    return &s_Interfaces;
}

void StaticInitializeIOzmarInterfaces(void*)
{
    if (s_InterfaceMap == nullptr)
        s_InterfaceMap = OZMAR_NEW(InterfaceMap, kMemPermanent)();
    s_Interfaces.GetInterface = &GetInterfaceImpl;
    s_Interfaces.RegisterInterface = &RegisterInterfaceImpl;
    s_Interfaces.GetInterfaceSplit = &GetInterfaceSplitImpl;
    s_Interfaces.RegisterInterfaceSplit = &RegisterInterfaceSplitImpl;
}

void StaticCleanupIOzmarInterfaces(void*)
{
    OZMAR_DELETE(s_InterfaceMap, kMemPermanent);
}

IOzmarInterface* GetInterfaceImpl(OzmarInterfaceGUID guid)
{
    if (s_InterfaceMap == nullptr)
        return nullptr;
    const InterfaceMap::const_iterator found = s_InterfaceMap->find(guid);
    return found != s_InterfaceMap->end() ? found->second : nullptr;
}

void RegisterInterfaceImpl(OzmarInterfaceGUID guid, IOzmarInterface* ptr)
{
    if (s_InterfaceMap == nullptr)
        return;
    s_InterfaceMap->insert(InterfaceEntry(guid, ptr));
}

IOzmarInterface* GetInterfaceSplitImpl(uint64_t guidHigh, uint64_t guidLow)
{
    return s_Interfaces.GetInterface(OzmarInterfaceGUID(guidHigh, guidLow));
}

void RegisterInterfaceSplitImpl(uint64_t guidHigh, uint64_t guidLow, IOzmarInterface* ptr)
{
    s_Interfaces.RegisterInterface(OzmarInterfaceGUID(guidHigh, guidLow), ptr);
}
