#pragma once
// The transfer function that visits only an object's references. Every
// reference's instance identifier goes to the GenerateIDFunctor together
// with the meta flags in force (a field's own flags OR those of the fields
// around it); with write-back the functor's answer replaces the identifier.
// Every other field is walked only to reach the references inside it and is
// never changed. Dependency walks, the garbage collector's marking and
// identifier remapping after loading or cloning all run through it.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsContainers.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <type_traits>
#include <utility>

class RemapPPtrTransfer;
struct MonoPPtr;

class GenerateIDFunctor
{
public:
    virtual ~GenerateIDFunctor() {}
    // The identifier to store for a visited reference.
    virtual int GenerateInstanceID(int oldInstanceID, TransferMetaFlags metaFlags) = 0;
};

// Given each object a script object's managed references reach, with the
// meta flags in force, by a pass that has one installed.
class ManagedObjectVisitor
{
public:
    virtual ~ManagedObjectVisitor() {}
    virtual void VisitManagedObject(ScriptingObjectPtr object, TransferMetaFlags metaFlags) = 0;
};

class RemapPPtrTransfer : public TransferBase
{
public:
    RemapPPtrTransfer(TransferInstructionFlags flags, bool readPPtrs);

    // Installed by the caller before the transfer runs; not owned.
    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_GenerateIDFunctor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_GenerateIDFunctor; }
    // None after construction; not owned.
    void SetManagedObjectVisitor(ManagedObjectVisitor* visitor) { m_ManagedObjectVisitor = visitor; }
    ManagedObjectVisitor* GetManagedObjectVisitor() const { return m_ManagedObjectVisitor; }

    // Flags accumulate from an outer field to the references inside it.
    void PushMetaFlag(TransferMetaFlags flags);
    void PopMetaFlag();
    TransferMetaFlags GetMetaFlags() const { return m_CurrentMetaFlags; }

    // This pass reads no data and writes none; it only visits references.
    bool IsRemapPPtrTransfer() const { return true; }
    // Whether the functor's answers are stored back.
    bool IsReadingPPtr() const { return m_ReadPPtrs; }
    bool IsWritingPPtr() const { return true; }
    bool DidReadLastPPtrProperty() const { return true; }

    // The functor's identifier for instanceID under the current flags, stored
    // back only with write-back.
    void RemapInstanceID(int& instanceID)
    {
        const int answer = m_GenerateIDFunctor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
        if (m_ReadPPtrs)
            instanceID = answer;
    }

    // A field of any type: references and what holds them.
    template<typename T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        TransferWithTypeString(data, name, nullptr, metaFlags);
    }

    template<typename T>
    void TransferWithTypeString(T& data, const char*, const char*, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        if (!SerializeTraits<T>::MightContainPPtr())
            return;
        MetaFlagScope scope(*this, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
    }

    // Values hold no references.
    template<typename T>
    void TransferBasicData(T&)
    {
    }

    template<typename T>
    void Transfer(PPtr<T>& data, const char*, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        MetaFlagScope scope(*this, metaFlags);
        int instanceID = data.GetInstanceID();
        RemapInstanceID(instanceID);
        data.SetInstanceID(instanceID);
    }

    // A script field's reference: its identifier like an engine reference's.
    void Transfer(MonoPPtr& data, const char* name, TransferMetaFlags metaFlags = kNoTransferFlags);

    // The held object's identifier (0 for none); an answer is resolved as a
    // read does, keeping it only when it is a T.
    template<typename T>
    void Transfer(ImmediatePtr<T>& data, const char*, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        MetaFlagScope scope(*this, metaFlags);
        const int answer = m_GenerateIDFunctor->GenerateInstanceID(data.GetInstanceID(), m_CurrentMetaFlags);
        if (m_ReadPPtrs)
            data.AssignResolvedInstanceID(answer, false);
    }

    // Every element, in order, under the container's flags; the container's
    // size never changes.
    template<typename Container>
    void TransferSTLStyleArray(Container& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        if (!SerializeTraits<Container>::MightContainPPtr())
            return;
        MetaFlagScope scope(*this, metaFlags);
        for (auto& element : data)
            TransferElement(element);
    }

    // Keys are constant inside a map: they are visited through copies, and
    // a map whose keys the functor changed is rebuilt with the new keys.
    template<typename Map>
    void TransferSTLStyleMap(Map& data, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        typedef typename SerializeTraits<Map>::element_type Element;
        typedef typename Element::first_type Key;
        if (!SerializeTraits<Map>::MightContainPPtr())
            return;
        MetaFlagScope scope(*this, metaFlags);
        if (!IsReadingPPtr() || !SerializeTraits<Key>::MightContainPPtr())
        {
            for (auto& element : data)
            {
                Key key = element.first;
                Transfer(key, "first");
                Transfer(element.second, "second");
            }
            return;
        }
        dynamic_array<Element> elements(kMemTempAlloc);
        elements.reserve(data.size());
        for (auto& element : data)
            elements.push_back(Element(element.first, element.second));
        data.clear();
        for (Element& element : elements)
        {
            Transfer(element.first, "first");
            Transfer(element.second, "second");
            data.insert(element.first, element.second);
        }
    }

    // Typeless data and resource images hold no references.
    void TransferTypeless(unsigned*, const char*, TransferMetaFlags = kNoTransferFlags) {}
    void TransferTypelessData(unsigned, void*, int = 0) {}

private:
    class MetaFlagScope
    {
    public:
        MetaFlagScope(RemapPPtrTransfer& transfer, TransferMetaFlags flags)
            : m_Transfer(flags != kNoTransferFlags ? &transfer : nullptr)
        {
            if (m_Transfer != nullptr)
                m_Transfer->PushMetaFlag(flags);
        }
        ~MetaFlagScope()
        {
            if (m_Transfer != nullptr)
                m_Transfer->PopMetaFlag();
        }
        MetaFlagScope(const MetaFlagScope&) = delete;
        MetaFlagScope& operator=(const MetaFlagScope&) = delete;

    private:
        RemapPPtrTransfer* m_Transfer;
    };

    // Pairs of a vector map are mutable, those of other maps are not.
    template<typename T>
    void TransferElement(T& element)
    {
        Transfer(element, "data");
    }
    template<typename Key, typename Value>
    void TransferElement(std::pair<const Key, Value>& element)
    {
        Key key = element.first;
        Transfer(key, "first");
        Transfer(element.second, "second");
    }

    GenerateIDFunctor* m_GenerateIDFunctor;
    ManagedObjectVisitor* m_ManagedObjectVisitor;
    dynamic_array<TransferMetaFlags> m_MetaFlags;
    TransferMetaFlags m_CurrentMetaFlags;
    bool m_ReadPPtrs;
};
