/* The plug-in records seen from C: compiled as C, as a plug-in would be. */
#include "Runtime/PluginInterface/PluginInterfaceRecordLayout.h"

#include "Runtime/PluginInterface/Headers/IOzmarGraphicsVulkan.h"
#include "Runtime/PluginInterface/Headers/IOzmarProfilerCallbacks.h"

#include <stdalign.h>

#define FIELD_SIZE(record, field) sizeof(((record*)0)->field)

static const CRecordField kFields[] = {
#define RECORD_FIELD(record, field) { #record, #field, sizeof(record), alignof(record), offsetof(record, field), FIELD_SIZE(record, field) },
#include "Runtime/PluginInterface/PluginInterfaceRecordFields.h"
#undef RECORD_FIELD
};

const CRecordField* GetCRecordFields(size_t* count)
{
    *count = sizeof(kFields) / sizeof(kFields[0]);
    return kFields;
}

IOzmarInterface* CGetInterface(IOzmarInterfaces* interfaces, uint64_t high, uint64_t low)
{
    OzmarInterfaceGUID guid;
    guid.m_GUIDHigh = high;
    guid.m_GUIDLow = low;
    return interfaces->GetInterface(&guid);
}

void CRegisterInterface(IOzmarInterfaces* interfaces, uint64_t high, uint64_t low, IOzmarInterface* record)
{
    OzmarInterfaceGUID guid;
    guid.m_GUIDHigh = high;
    guid.m_GUIDLow = low;
    interfaces->RegisterInterface(&guid, record);
}

int32_t CReserveEventIDRange(IOzmarInterfaces* interfaces, int32_t count)
{
    IOzmarGraphics* graphics = (IOzmarGraphics*)CGetInterface(interfaces, OZMAR_IOZMARGRAPHICS_GUID_HIGH, OZMAR_IOZMARGRAPHICS_GUID_LOW);
    if (graphics == NULL)
        return -1;
    return graphics->ReserveEventIDRange(count);
}
