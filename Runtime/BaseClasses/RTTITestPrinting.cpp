#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Containers/String.h"

UnitTest::MemoryOutStream& Ozmar::PrintTypeName(UnitTest::MemoryOutStream& stream, const Ozmar::Type* type)
{
    if (type == nullptr)
        stream << "<null type>";
    else
        stream << type->GetFullName().c_str();
    return stream;
}
