#pragma once
// The argument list of a call into managed code: 12 fixed slots inside the
// list, so building a call allocates nothing. Value kinds are stored in the
// list's own slots and handed to the runtime by the slot's address;
// references, structures and out-objects are handed over as given. A copy
// re-adds every argument, so its vector points into its own slots.

#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"

#include <stdint.h>

class ScriptingArguments
{
public:
    enum
    {
        ARGTYPE_BOOLEAN = 0,
        ARGTYPE_INT = 1,
        ARGTYPE_FLOAT = 2,
        ARGTYPE_DOUBLE = 3,
        ARGTYPE_STRING = 4,
        ARGTYPE_OBJECT = 5,
        ARGTYPE_STRUCT = 6,
        ARGTYPE_ARRAY = 7,
        ARGTYPE_ENUM = 8,
        ARGTYPE_INT64 = 9,
        ARGTYPE_INTPTR = 10,
        ARGTYPE_UINT64 = 11,
        ARGTYPE_OUTOBJECT = 12,
    };
    static const int MAXARGS = 12;

    ScriptingArguments();
    ScriptingArguments(const ScriptingArguments& other);
    ScriptingArguments& operator=(const ScriptingArguments& other);

    // Each Add refuses (with an error, nothing added) a 13th argument.
    void AddBoolean(bool value);
    void AddInt(int value);
    void AddFloat(float value);
    void AddDouble(double value);
    void AddString(const char* utf8); // a new managed string
    void AddScriptingString(ScriptingStringPtr string);
    void AddObject(ScriptingObjectPtr object);
    void AddStruct(const void* bytes); // not copied: must outlive the call
    void AddArray(ScriptingArrayPtr array);
    void AddEnum(int value);
    void AddInt64(long value);
    void AddIntPtr(void* value);
    void AddUInt64(unsigned long value);
    void AddOutObject(ScriptingObjectPtr* holder); // the runtime writes the out value there

    // An index must lie below the count.
    bool GetBooleanAt(int index) const; // true only for a stored 1
    int GetIntAt(int index) const;
    long GetInt64At(int index) const;
    unsigned long GetUInt64At(int index) const;
    float GetFloatAt(int index) const;
    double GetDoubleAt(int index) const;
    void* GetIntPtrAt(int index) const;
    ScriptingStringPtr GetStringAt(int index) const;
    ScriptingObjectPtr GetObjectAt(int index) const;
    int GetTypeAt(int index) const { return m_ArgumentTypes[index]; }
    int GetCount() const { return m_Count; }

    // The argument vector in the form the runtime's invoke expects.
    void** InMonoFormat() { return m_Arguments; }

    // Drops arguments from the end down to the method's parameter count.
    void AdjustArgumentsToMatchMethod(ScriptingMethodPtr method);
    // Same count as the method's parameters, and each Object argument of
    // the parameter's class or one derived from it (interfaces not counted;
    // a null object passes).
    bool CheckArgumentsAgainstMethod(ScriptingMethodPtr method) const;

protected:
    void CopyFromOther(const ScriptingArguments& other);

private:
    bool TakeSlot(int kind); // false (logged) when the list is full
    void AddValue(int kind, const void* value, size_t size);
    void AddReference(int kind, void* reference);

    uint64_t m_Values[MAXARGS];
    void* m_Arguments[MAXARGS];
    int32_t m_ArgumentTypes[MAXARGS];
    int32_t m_Count;
};
