#pragma once
// Test support: the plug-in records as a C translation unit lays them out,
// and calls into the registry made from C, to hold against C++'s view.

#include "Runtime/PluginInterface/Headers/IOzmarGraphics.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CRecordField
{
    const char* record;
    const char* field;
    size_t recordSize;
    size_t recordAlignment;
    size_t offset;
    size_t fieldSize;
} CRecordField;

// One entry per field of the shared field list, in its order.
const CRecordField* GetCRecordFields(size_t* count);

// Through the registry's slots as a C plug-in calls them: slots 1 and 2 with
// the identifier's address.
IOzmarInterface* CGetInterface(IOzmarInterfaces* interfaces, uint64_t high, uint64_t low);
void CRegisterInterface(IOzmarInterfaces* interfaces, uint64_t high, uint64_t low, IOzmarInterface* record);
// Looks the graphics record up and reserves through it; -1 when it is absent.
int32_t CReserveEventIDRange(IOzmarInterfaces* interfaces, int32_t count);

#ifdef __cplusplus
}
#endif
