#include "Runtime/Scripting/ScriptingArguments.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"

#include <string.h>

ScriptingArguments::ScriptingArguments()
    : m_Count(0)
{
    for (int i = 0; i < MAXARGS; ++i)
        m_Arguments[i] = nullptr;
}

ScriptingArguments::ScriptingArguments(const ScriptingArguments& other)
    : ScriptingArguments()
{
    CopyFromOther(other);
}

ScriptingArguments& ScriptingArguments::operator=(const ScriptingArguments& other)
{
    if (this != &other)
        CopyFromOther(other);
    return *this;
}

bool ScriptingArguments::TakeSlot(int kind)
{
    if (m_Count >= MAXARGS)
    {
        DebugStringToFile("Too many arguments for a scripting call: at most 12 are supported", __FILE__, __LINE__, -1, kError);
        return false;
    }
    m_ArgumentTypes[m_Count] = kind;
    return true;
}

void ScriptingArguments::AddValue(int kind, const void* value, size_t size)
{
    if (!TakeSlot(kind))
        return;
    memcpy(&m_Values[m_Count], value, size);
    m_Arguments[m_Count] = &m_Values[m_Count];
    ++m_Count;
}

void ScriptingArguments::AddReference(int kind, void* reference)
{
    if (!TakeSlot(kind))
        return;
    Scripting::StoreReferenceWithWriteBarrier(&m_Arguments[m_Count], reference);
    ++m_Count;
}

void ScriptingArguments::AddBoolean(bool value)
{
    const uint8_t byte = value ? 1 : 0;
    AddValue(ARGTYPE_BOOLEAN, &byte, sizeof(byte));
}

void ScriptingArguments::AddInt(int value) { AddValue(ARGTYPE_INT, &value, sizeof(value)); }
void ScriptingArguments::AddFloat(float value) { AddValue(ARGTYPE_FLOAT, &value, sizeof(value)); }
void ScriptingArguments::AddDouble(double value) { AddValue(ARGTYPE_DOUBLE, &value, sizeof(value)); }
void ScriptingArguments::AddInt64(long value) { AddValue(ARGTYPE_INT64, &value, sizeof(value)); }
void ScriptingArguments::AddIntPtr(void* value) { AddValue(ARGTYPE_INTPTR, &value, sizeof(value)); }
void ScriptingArguments::AddUInt64(unsigned long value) { AddValue(ARGTYPE_UINT64, &value, sizeof(value)); }

void ScriptingArguments::AddEnum(int value)
{
    const int index = m_Count;
    AddInt(value);
    if (m_Count > index)
        m_ArgumentTypes[index] = ARGTYPE_ENUM;
}

void ScriptingArguments::AddString(const char* utf8)
{
    AddScriptingString(scripting_string_new(utf8));
}

void ScriptingArguments::AddScriptingString(ScriptingStringPtr string) { AddReference(ARGTYPE_STRING, string.GetBackendPointer()); }
void ScriptingArguments::AddObject(ScriptingObjectPtr object) { AddReference(ARGTYPE_OBJECT, object.GetBackendPointer()); }
void ScriptingArguments::AddArray(ScriptingArrayPtr array) { AddReference(ARGTYPE_ARRAY, array.GetBackendPointer()); }

// Neither is a managed reference itself: plain stores.
void ScriptingArguments::AddStruct(const void* bytes)
{
    if (!TakeSlot(ARGTYPE_STRUCT))
        return;
    m_Arguments[m_Count++] = const_cast<void*>(bytes);
}

void ScriptingArguments::AddOutObject(ScriptingObjectPtr* holder)
{
    if (!TakeSlot(ARGTYPE_OUTOBJECT))
        return;
    m_Arguments[m_Count++] = holder;
}

bool ScriptingArguments::GetBooleanAt(int index) const
{
    uint8_t byte;
    memcpy(&byte, &m_Values[index], sizeof(byte));
    return byte == 1;
}

namespace
{
    template<typename T>
    T ReadSlot(const uint64_t& slot)
    {
        T value;
        memcpy(&value, &slot, sizeof(value));
        return value;
    }
}

int ScriptingArguments::GetIntAt(int index) const { return ReadSlot<int>(m_Values[index]); }
long ScriptingArguments::GetInt64At(int index) const { return ReadSlot<long>(m_Values[index]); }
unsigned long ScriptingArguments::GetUInt64At(int index) const { return ReadSlot<unsigned long>(m_Values[index]); }
float ScriptingArguments::GetFloatAt(int index) const { return ReadSlot<float>(m_Values[index]); }
double ScriptingArguments::GetDoubleAt(int index) const { return ReadSlot<double>(m_Values[index]); }
void* ScriptingArguments::GetIntPtrAt(int index) const { return ReadSlot<void*>(m_Values[index]); }
ScriptingStringPtr ScriptingArguments::GetStringAt(int index) const { return static_cast<_MonoString*>(m_Arguments[index]); }
ScriptingObjectPtr ScriptingArguments::GetObjectAt(int index) const { return static_cast<_MonoObject*>(m_Arguments[index]); }

void ScriptingArguments::AdjustArgumentsToMatchMethod(ScriptingMethodPtr method)
{
    const int parameters = scripting_method_get_argument_count(method);
    if (parameters < m_Count)
        m_Count = parameters;
}

bool ScriptingArguments::CheckArgumentsAgainstMethod(ScriptingMethodPtr method) const
{
    if (scripting_method_get_argument_count(method) != m_Count)
        return false;
    for (int i = 0; i < m_Count; ++i)
    {
        const ScriptingTypePtr parameter = scripting_method_get_nth_argumenttype(method, i);
        if (parameter == nullptr)
            break;
        if (m_ArgumentTypes[i] != ARGTYPE_OBJECT || m_Arguments[i] == nullptr)
            continue;
        const ScriptingClassPtr argumentClass = scripting_object_get_class(GetObjectAt(i));
        if (!scripting_class_has_parent(argumentClass, scripting_class_from_type(parameter)))
            return false;
    }
    return true;
}

void ScriptingArguments::CopyFromOther(const ScriptingArguments& other)
{
    m_Count = 0;
    for (int i = 0; i < other.m_Count; ++i)
    {
        switch (other.m_ArgumentTypes[i])
        {
            case ARGTYPE_BOOLEAN: AddBoolean(other.GetBooleanAt(i)); break;
            case ARGTYPE_INT: AddInt(other.GetIntAt(i)); break;
            case ARGTYPE_FLOAT: AddFloat(other.GetFloatAt(i)); break;
            case ARGTYPE_DOUBLE: AddDouble(other.GetDoubleAt(i)); break;
            case ARGTYPE_STRING: AddScriptingString(other.GetStringAt(i)); break;
            case ARGTYPE_OBJECT: AddObject(other.GetObjectAt(i)); break;
            case ARGTYPE_STRUCT: AddStruct(other.m_Arguments[i]); break;
            case ARGTYPE_ARRAY: AddArray(static_cast<_MonoArray*>(other.m_Arguments[i])); break;
            case ARGTYPE_ENUM: AddEnum(other.GetIntAt(i)); break;
            case ARGTYPE_INT64: AddInt64(other.GetInt64At(i)); break;
            case ARGTYPE_INTPTR: AddIntPtr(other.GetIntPtrAt(i)); break;
            case ARGTYPE_UINT64: AddUInt64(other.GetUInt64At(i)); break;
            case ARGTYPE_OUTOBJECT: AddOutObject(static_cast<ScriptingObjectPtr*>(other.m_Arguments[i])); break;
            default:
                // An unknown kind is copied raw, its entry at this list's own slot.
                m_Values[m_Count] = other.m_Values[i];
                m_ArgumentTypes[m_Count] = other.m_ArgumentTypes[i];
                m_Arguments[m_Count] = &m_Values[i];
                ++m_Count;
                break;
        }
    }
}
