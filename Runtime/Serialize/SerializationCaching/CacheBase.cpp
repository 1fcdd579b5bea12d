#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"
#include "Runtime/Serialize/SerializationCaching/CacheWriterBase.h"

#include "Runtime/Logging/LogAssert.h"

uint8_t* CacheReaderBase::GetAddressOfMemory()
{
    DebugStringToFile("GetAddressOfMemory called on CacheReaderBase which does not support it", __FILE__, __LINE__, -1, kError);
    return nullptr;
}

bool CacheWriterBase::WriteHeaderAndCloseFile(void*, size_t, size_t)
{
    return false;
}

uint8_t* CacheWriterBase::GetAddressOfMemory()
{
    DebugStringToFile("GetAddressOfMemory called on CacheWriterBase which does not support it", __FILE__, __LINE__, -1, kError);
    return nullptr;
}
