#include "Runtime/BaseClasses/NamedObject.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

#include <string.h>

OZMAR_CLASS_TRAITS(EditorExtension, "", "EditorExtension", 18, kTypeFlagAbstract)
OZMAR_CLASS_TRAITS(NamedObject, "", "NamedObject", 130, kTypeFlagAbstract)

IMPLEMENT_OBJECT_SERIALIZE(NamedObject)

NamedObject::~NamedObject()
{
    ThreadedCleanup();
    m_Name.cleanup();
}

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (strcmp(m_Name.c_str(), name) == 0)
        return;
    m_Name.assign(name, GetMemoryLabel());
}

void NamedObjectClasses::RegisterClasses()
{
    RegisterOzmarClass<EditorExtension>("Core");
    RegisterOzmarClass<NamedObject>("Core");
}
