#include "Runtime/BaseClasses/PPtr.h"

#include <stdio.h>

Object* PPtrToObjectWithLoading(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // An entry whose pointer is null is an object of a file not loaded yet.
    if (Object* live = Object::LookUpInstanceID(instanceID))
        return live;
    return ReadObjectFromPersistentManager(instanceID);
}

void FormatPPtrTypeString(char* buffer, size_t size, const char* className)
{
    snprintf(buffer, size, "PPtr<%s>", className != nullptr ? className : "");
}
