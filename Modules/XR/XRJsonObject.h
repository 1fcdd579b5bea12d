#pragma once
// The descriptors one kind's prototype read from one manifest: the manifest's
// array under the kind's name, read through the JSON reader. The descriptors
// live inside the object.

#include "Modules/JSONSerialize/Public/JSONUtility.h"
#include "Modules/XR/XRSubsystemDescriptor.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>

class XRJsonObject
{
public:
    virtual ~XRJsonObject() {}
    virtual size_t GetDescriptorCount() const = 0;
    virtual XRSubsystemDescriptor* GetDescriptor(size_t index) = 0;
};

// One kind's object: the array named key of a manifest, as Descriptor values.
template<class Descriptor>
class XRDescriptorJsonObject : public XRJsonObject
{
public:
    // key must outlive the object (the kinds' names are literals).
    explicit XRDescriptorJsonObject(const char* key) : m_Key(key), m_Descriptors(kMemVR) {}

    size_t GetDescriptorCount() const override { return m_Descriptors.size(); }
    XRSubsystemDescriptor* GetDescriptor(size_t index) override { return index < m_Descriptors.size() ? &m_Descriptors[index] : nullptr; }
    const char* GetKey() const { return m_Key; }

    void Transfer(JSONRead& transfer)
    {
        const JSONValue* node = transfer.GetCurrentNode();
        if (node == nullptr || !node->IsObject())
            return;
        transfer.Transfer(m_Descriptors, m_Key);
    }

private:
    const char* m_Key;
    dynamic_array<Descriptor> m_Descriptors;
};

// The base of a concrete kind, which gives the kind its JSON object.
template<class Descriptor>
class XRSubsystemDescriptorOfKind : public XRSubsystemDescriptor
{
public:
    XRJsonObject* AllocateJsonObject(const core::string& manifestText) const override
    {
        XRDescriptorJsonObject<Descriptor>* object = OZMAR_NEW(XRDescriptorJsonObject<Descriptor>, kMemVR)(GetSubsystemJsonId());
        JSONUtility::DeserializeFromJSON(manifestText, *object);
        return object;
    }
};

// Frees what AllocateJsonObject made.
inline void DeleteXRJsonObject(XRJsonObject* object)
{
    OZMAR_DELETE(object, kMemVR);
}
