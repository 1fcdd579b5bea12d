#pragma once
// The five serialization entries of an object class, each redirecting to the
// class's own templated Transfer. A class declares them with
// DECLARE_OBJECT_SERIALIZE() (Object.h) and defines them in its source file:
//
//     IMPLEMENT_OBJECT_SERIALIZE(NamedObject)
//
// Each class defines all five, so the type tree's root is typed with its own
// class name. Reads run with the object's own allocation root current, so
// what they allocate is charged to the object.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConventions.h"

namespace SerializeEntries
{
    // Pushes the object's root unless it is already current.
    class ObjectRootScope
    {
    public:
        explicit ObjectRootScope(const Object& object) : m_Pushed(push_allocation_root(object.GetMemoryLabel(), false)) {}
        ~ObjectRootScope()
        {
            if (m_Pushed)
                pop_allocation_root();
        }
        ObjectRootScope(const ObjectRootScope&) = delete;
        ObjectRootScope& operator=(const ObjectRootScope&) = delete;

    private:
        bool m_Pushed;
    };

    template<typename T>
    void Write(T& object, StreamedBinaryWrite& transfer)
    {
        object.Transfer(transfer);
    }

    template<typename T>
    void Read(T& object, StreamedBinaryRead& transfer)
    {
        ObjectRootScope root(object);
        object.Transfer(transfer);
    }

    template<typename T>
    void Remap(T& object, RemapPPtrTransfer& transfer)
    {
        object.Transfer(transfer);
    }

    template<typename T>
    void GenerateTypeTree(T& object, GenerateTypeTreeTransfer& transfer)
    {
        transfer.BeginTransfer(kTransferNameIdentifierBase, TypeOf<T>()->GetName(), reinterpret_cast<char*>(&object), kNoTransferFlags);
        object.Transfer(transfer);
        transfer.EndTransfer();
    }

    template<typename T>
    void SafeRead(T& object, SafeBinaryRead& transfer)
    {
        ObjectRootScope root(object);
        ConversionFunction* conversion = nullptr;
        const int found = transfer.BeginTransfer(kTransferNameIdentifierBase, TypeOf<T>()->GetName(), &conversion, true);
        if (found > 0)
        {
            object.Transfer(transfer);
            transfer.EndTransfer();
        }
        else if (found < 0)
        {
            if (conversion != nullptr)
                conversion(&object, transfer);
            transfer.EndTransfer();
        }
    }
}

#define IMPLEMENT_OBJECT_SERIALIZE(TYPE)                                                                              \
    void TYPE::VirtualRedirectTransfer(StreamedBinaryWrite& transfer) { SerializeEntries::Write(*this, transfer); }     \
    void TYPE::VirtualRedirectTransfer(StreamedBinaryRead& transfer) { SerializeEntries::Read(*this, transfer); }       \
    void TYPE::VirtualRedirectTransfer(RemapPPtrTransfer& transfer) { SerializeEntries::Remap(*this, transfer); }       \
    void TYPE::VirtualRedirectTransfer(GenerateTypeTreeTransfer& transfer)                                            \
    {                                                                                                                 \
        SerializeEntries::GenerateTypeTree(*this, transfer);                                                          \
    }                                                                                                                 \
    void TYPE::VirtualRedirectTransfer(SafeBinaryRead& transfer) { SerializeEntries::SafeRead(*this, transfer); }
