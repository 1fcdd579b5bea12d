#include "Runtime/BaseClasses/Component.h"

#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

IMPLEMENT_OBJECT_SERIALIZE(Ozmar::Component)

namespace Ozmar
{
    Component::Component(MemLabelId label, ObjectCreationMode mode)
        : EditorExtension(label, mode)
        , m_GameObject(nullptr)
    {
    }

    Component::~Component()
    {
    }

    const char* Component::GetName() const
    {
        if (m_GameObject.Get() != nullptr)
            return m_GameObject->GetName();
        return GetType()->GetName();
    }

    void Component::SetName(const char* name)
    {
        if (m_GameObject.Get() != nullptr)
            m_GameObject->SetName(name);
    }

    void Component::CheckConsistency()
    {
        Super::CheckConsistency();
        GameObject* gameObject = m_GameObject.Get();
        if (gameObject == nullptr || gameObject->GetComponentIndex(this) != -1)
            return;
        DebugStringToFile(Format("CheckConsistency: GameObject does not reference component %s. Fixing.", GetType()->GetName()), __FILE__, __LINE__,
            -1, kError, gameObject->GetInstanceID());
        gameObject->AddComponentInternal(this);
    }

    void Component::SetEnabled(bool)
    {
        DebugStringToFile(Format("Component of class '%s' does not support SetEnabled calls. Do not call SetEnabled on this class.", GetType()->GetName()),
            __FILE__, __LINE__, -1, kScriptingWarning);
    }

    void Component::SendMessageAny(const MessageIdentifier& message, MessageData& data)
    {
        if (m_GameObject.Get() != nullptr)
            m_GameObject->SendMessageAny(message, data);
    }
}
