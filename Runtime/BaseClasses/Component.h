#pragma once
// Ozmar::Component: the base of everything a game object is made of. It
// points back to its game object (null while detached) and talks to the
// other components of that game object only through messages. The game
// object's list is the only owner of the association; the object registry
// owns the component itself.

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <stdint.h>

namespace Ozmar
{
    class Component : public EditorExtension
    {
        DECLARE_OBJECT_CLASS(Component, EditorExtension)
        DECLARE_OBJECT_SERIALIZE()
    public:
        Component(MemLabelId label, ObjectCreationMode mode);
        ~Component() override;

        void AwakeFromLoad(AwakeFromLoadMode) override {}
        // The game object's name when attached, else the class name.
        const char* GetName() const override;
        // Renames the game object; nothing while detached.
        void SetName(const char* name) override;
        // Stored data can name a game object whose list lost the component:
        // it is appended there again (and awoken).
        void CheckConsistency() override;

        // Virtual operations added here, in slot order.
        // Bits of the fast-lookup messages the component handles.
        virtual uint32_t CalculateSupportedMessages() { return 0; }
        virtual void SupportedMessagesDidChange(uint32_t) {}
        virtual void WillDestroyComponent() {}
        virtual void Deactivate(DeactivateOperation) {}
        virtual bool HasEnabled() const { return false; }
        virtual bool GetEnabled() const { return true; }
        // Warns: a plain component has no enabled switch.
        virtual void SetEnabled(bool enabled);

        GameObject* GetGameObjectPtr() const { return m_GameObject.Get(); }
        // Attached components only.
        GameObject& GetGameObject() const { return *m_GameObject; }
        // The back pointer and nothing else.
        void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }
        // Whether the game object is active in the hierarchy; false while detached.
        bool IsActive() const { return m_GameObject != nullptr && m_GameObject->IsActive(); }

        // To the game object; nothing while detached.
        void SendMessageAny(const MessageIdentifier& message, MessageData& data);

    private:
        ImmediatePtr<GameObject> m_GameObject;
    };
}

template<typename TransferFunction>
void Ozmar::Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Cloning links the copies to their game objects itself.
    if (!transfer.HasFlag(kIsCloningObject))
        transfer.Transfer(m_GameObject, "m_GameObject", TransferMetaFlags(kHideInEditorMask | kStrongPPtrMask));
}

// A reference to the component; a read keeps only what resolves to a
// component, with that component's class index (0 for none).
template<typename TransferFunction>
void ComponentPair::Transfer(TransferFunction& transfer)
{
    PPtr<Ozmar::Component> reference(component != nullptr ? component->GetInstanceID() : 0);
    transfer.Transfer(reference, "component");
    if (transfer.IsReading())
    {
        const uint32_t flags = transfer.GetFlags();
        const bool threaded = (flags & kReadWriteFromSerializedFile) != 0 && (flags & kThreadedSerialization) != 0;
        Object* object = PreallocateObjectFromPersistentManager(reference.GetInstanceID(), threaded);
        component = object != nullptr && object->Is<Ozmar::Component>() ? static_cast<Ozmar::Component*>(object) : nullptr;
        typeIndex = component != nullptr ? component->GetCachedTypeIndex() : 0;
    }
}
