#include "Runtime/GameCode/Behaviour.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

OZMAR_CLASS_TRAITS_WITH_HOOKS(Behaviour, "", "Behaviour", 8, kTypeFlagAbstract, &Behaviour::InitializeClass, nullptr, &Behaviour::CleanupClass)

IMPLEMENT_OBJECT_SERIALIZE(Behaviour)

Behaviour::Behaviour(MemLabelId label, ObjectCreationMode mode)
    : Ozmar::Component(label, mode)
    , m_Enabled(1)
    , m_AddedToManager(false)
{
}

Behaviour::~Behaviour()
{
}

void Behaviour::MainThreadCleanup()
{
    if (m_AddedToManager)
    {
        m_AddedToManager = false;
        RemoveFromManager();
    }
    Super::MainThreadCleanup();
}

void Behaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    UpdateEnabledState(IsActive());
}

void Behaviour::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    UpdateEnabledState(false);
}

void Behaviour::SetEnabled(bool value)
{
    if ((m_Enabled != 0) == value)
        return;
    m_Enabled = value ? 1 : 0;
    UpdateEnabledState(IsActive());
}

void Behaviour::UpdateEnabledState(bool active)
{
    if (active && m_Enabled != 0)
    {
        if (!m_AddedToManager)
        {
            m_AddedToManager = true;
            AddToManager();
        }
    }
    else if (m_AddedToManager)
    {
        m_AddedToManager = false;
        RemoveFromManager();
    }
}

void Behaviour::InitializeClass()
{
    BehaviourManagers::Create();
}

void Behaviour::CleanupClass()
{
    BehaviourManagers::Destroy();
}

void BehaviourClasses::RegisterClasses()
{
    RegisterOzmarClass<Behaviour>("Core");
}
