#pragma once
// Behaviour: a component with an enabled switch. While it is enabled and its
// game object is active in the hierarchy it is "added": it has joined the
// per-frame work of its class, usually by linking a node into one of the
// behaviour update managers. Which managers, with which execution order and
// which node, is the derived class's AddToManager; this class only keeps the
// added state in step with "m_Enabled" and the game object's activity.
// Main thread only.

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Utilities/LinkedList.h"

#include <stdint.h>

class Behaviour;

// One node per manager a derived class can join; the lists never own the
// behaviour. A node with a null previous link is unlinked.
typedef ListNode<Behaviour> BehaviourListNode;

class Behaviour : public Ozmar::Component
{
    DECLARE_OBJECT_CLASS(Behaviour, Ozmar::Component)
    DECLARE_OBJECT_SERIALIZE()
public:
    Behaviour(MemLabelId label, ObjectCreationMode mode);
    ~Behaviour() override;

    // A behaviour deleted while added (unloaded, or batch-deleted without a
    // deactivation) leaves its managers here, while its class's
    // RemoveFromManager can still run: no pass may walk a dead node.
    void MainThreadCleanup() override;
    // Every awake mode joins or leaves by the current state.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Leaves the managers, whatever the operation.
    void Deactivate(DeactivateOperation operation) override;
    bool HasEnabled() const override { return true; }
    bool GetEnabled() const override { return m_Enabled != 0; }
    // Under an inactive game object only the switch changes.
    void SetEnabled(bool value) override;

    // Virtual operations added here, in slot order.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // Joins the class's managers; called with m_AddedToManager already set.
    virtual void AddToManager() = 0;
    // Leaves them; called with m_AddedToManager already cleared.
    virtual void RemoveFromManager() = 0;

    // Joins when active and enabled, else leaves; the flag changes before the
    // virtual call, so a re-entrant call does nothing twice.
    void UpdateEnabledState(bool active);
    bool IsAddedToManager() const { return m_AddedToManager; }

    static void InitializeClass();
    static void CleanupClass();

private:
    uint8_t m_Enabled;
    bool m_AddedToManager;
};

template<typename TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", TransferMetaFlags(kHideInEditorMask | kTreatIntegerValueAsBoolean));
    transfer.Align();
}

namespace BehaviourClasses
{
    void RegisterClasses();
}
