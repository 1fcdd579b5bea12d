#pragma once
// A script field's reference to an engine object while it is transferred:
// the target's instance identifier (0 for none), stored like an engine
// reference as a file identifier and a path identifier. A type-name buffer,
// when given, receives the reference's type name for its class. Also the
// way back from an identifier to the managed wrapper a field holds.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

#include <stddef.h>

struct MonoPPtr
{
    int m_InstanceID = 0;
    char* m_Buffer = nullptr;
    ScriptingClassPtr m_Class = nullptr;

    static const char* GetTypeString() { return "PPtr<$>"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferPPtr(m_InstanceID, transfer);
    }
};

// A reference's stored form is fixed (a 32-bit and a 64-bit identifier);
// its type name is the buffer's when it has one.
template<>
class SerializeTraits<MonoPPtr> : public SerializeTraitsBase<MonoPPtr>
{
public:
    static const char* GetTypeString(const void* data = nullptr)
    {
        const MonoPPtr* reference = static_cast<const MonoPPtr*>(data);
        return reference != nullptr && reference->m_Buffer != nullptr ? reference->m_Buffer : MonoPPtr::GetTypeString();
    }
    static bool MightContainPPtr() { return true; }
    static size_t MinimumStreamedSize() { return 12; }

    template<class TransferFunction>
    static void Transfer(MonoPPtr& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

// What a reader would need to stand a placeholder wrapper in for a missing
// object; no reader of script fields creates one, they all pass null.
struct DataToCreateNullWrapper;

// The size of the buffer the type-tree pass names references in.
const size_t kMonoPPtrTypeStringBufferSize = 128;

// "PPtr<$" + the class's name (no namespace) + ">" into a buffer of
// kMonoPPtrTypeStringBufferSize bytes; a name too long for it is cut so the
// closing ">" still fits. "PPtr<$>" for a null class. Returns the buffer.
char* CalculateMonoPPtrTypeString(char* buffer, ScriptingClassPtr klass);

// The wrapper of the identifier's engine object, or null (identifier 0, an
// object neither loaded nor loadable, or no wrapper). With
// kThreadedSerialization the caller is a loading thread: the object-creation
// lock is held only to look the identifier up, and a missing object is
// preallocated on this thread.
ScriptingObjectPtr TransferPPtrToMonoObjectUnChecked(int instanceID, TransferInstructionFlags flags);

// As the unchecked form, but a wrapper whose class is neither klass nor
// derived from it gives null: stored data whose reference names an object of
// another type must not put a wrapper of the wrong class into a field. A
// null class accepts every wrapper. nullWrapperData is not used.
ScriptingObjectPtr TransferPPtrToMonoObject(int instanceID, ScriptingClassPtr klass, const DataToCreateNullWrapper* nullWrapperData,
    TransferInstructionFlags flags);
