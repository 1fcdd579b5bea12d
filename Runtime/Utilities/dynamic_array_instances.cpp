// The dynamic array instances of the core subsystems, compiled once here so
// that every member compiles for each kind of element the engine stores:
// trivial values, label-aware strings and nested arrays, elements whose
// destruction releases something, and over-aligned buffers.
#include "Runtime/Utilities/dynamic_array.h"

#include "Runtime/Containers/CommonString.h"
#include "Runtime/Containers/ConstantString.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/StringBuilder.h"
#include "Runtime/Core/Containers/StringRef.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

// Numbers, characters and pointers.
template class dynamic_array<bool>;
template class dynamic_array<char>;
template class dynamic_array<const char*>;
template class dynamic_array<double>;
template class dynamic_array<float>;
template class dynamic_array<int>;
template class dynamic_array<long>;
template class dynamic_array<long long>;
template class dynamic_array<short>;
template class dynamic_array<signed char>;
template class dynamic_array<unsigned char>;
template class dynamic_array<unsigned char*>;
template class dynamic_array<unsigned int>;
template class dynamic_array<unsigned long>;
template class dynamic_array<unsigned short>;
template class dynamic_array<void*>;

// Over-aligned buffers.
template class dynamic_array<float, 16>;
template class dynamic_array<int, 16>;
template class dynamic_array<unsigned int, 16>;
template class dynamic_array<unsigned char, 4>;
template class dynamic_array<unsigned char, 16>;
template class dynamic_array<unsigned char, 32>;

// Nested arrays: each element takes the outer array's label.
template class dynamic_array<dynamic_array<float> >;
template class dynamic_array<dynamic_array<int> >;
template class dynamic_array<dynamic_array<unsigned int> >;
template class dynamic_array<dynamic_array<Vector2f> >;
template class dynamic_array<dynamic_array<core::string> >;

// Strings, text and hashes.
template class dynamic_array<CommonStringTable::Entry>;
template class dynamic_array<ConstantString>;
template class dynamic_array<core::StringBuilder::Block>;
template class dynamic_array<core::string_ref>;
template class dynamic_array<core::string>;
template class dynamic_array<Hash128>;
template class dynamic_array<RegisterRuntimeInitializeAndCleanup*>;
