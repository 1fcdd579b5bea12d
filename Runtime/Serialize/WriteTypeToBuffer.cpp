#include "Runtime/Serialize/WriteTypeToBuffer.h"

#include "Runtime/Logging/LogAssert.h"

void ReportIncompleteTypeWrite()
{
    DebugStringToFile("Error while writing serialized data.", __FILE__, __LINE__, -1, kError);
}
