// Engine messages for script components: the one handler registered for
// every message, the test whether a behaviour takes one, and the mask of
// fast-lookup messages a script implements.
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

class Collision;
class Collision2D;

namespace
{
    // Adds the message's argument; false when the managed object does not
    // fit the method's parameter (logged), so the call is skipped.
    bool AddMessageArgument(MonoBehaviour& behaviour, ScriptingMethodPtr method, const MessageIdentifier& message, MessageData& data,
        ScriptingInvocation& invocation)
    {
        const Ozmar::Type* type = message.GetParameterType();
        if (type == nullptr)
            return true;
        if (type == TypeOf<int>())
            invocation.AddInt(data.GetData<int>());
        else if (type == TypeOf<float>())
            invocation.AddFloat(data.GetData<float>());
        else if (type == TypeOf<bool>())
            invocation.AddBoolean(data.GetData<int>() != 0);
        else if (type == TypeOf<Collision>())
        {
            IPhysics* physics = GetIPhysics();
            invocation.AddObject(physics != nullptr ? physics->ConvertContactToMono(data.GetData<Collision*>()) : ScriptingObjectPtr());
        }
        else if (type == TypeOf<Collision2D>())
        {
            IPhysics2D* physics = GetIPhysics2D();
            invocation.AddObject(physics != nullptr ? physics->ConvertCollision2DToScripting(data.GetData<Collision2D*>()) : ScriptingObjectPtr());
        }
        else if (type == ManagedObjectArgumentType())
        {
            ScriptingObjectPtr object = data.GetScriptingObjectData();
            if (!object.IsNull() && scripting_method_get_argument_count(method) > 0)
            {
                ScriptingClassPtr expected = scripting_class_from_type(scripting_method_get_nth_argumenttype(method, 0));
                ScriptingClassPtr actual = scripting_object_get_class(object);
                if (expected != nullptr && actual != expected && !scripting_class_is_subclass_of(actual, expected))
                {
                    DebugStringToFile(Format("%s couldn't be called because the expected parameter %s doesn't match %s.", scripting_method_get_name(method),
                                          scripting_class_get_name(expected), scripting_class_get_name(actual)),
                        __FILE__, __LINE__, -1, kError, behaviour.GetInstanceID());
                    return false;
                }
            }
            invocation.AddObject(object);
        }
        else
            invocation.AddObject(Scripting::ScriptingWrapperFor(data.GetData<Object*>()));
        return true;
    }
}

void MonoBehaviour::HandleNotifications(void* receiver, int messageIndex, MessageData& data)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    if (!behaviour.ShouldRunBehaviour() || !behaviour.HasInstance())
        return;
    ScriptingMethodPtr method = behaviour.GetMonoReference().GetMethod(kScriptMethodMessageBase + messageIndex);
    if (method == nullptr)
        return;
    const MessageIdentifier& message = MessageHandler::Get().MessageIDToMessageIdentifier(messageIndex);
    if (!behaviour.GetEnabled() && message.HasOption(MessageIdentifier::kDontSendToDisabled))
        return;

    ScriptingInvocation invocation(behaviour.GetCachedScriptingObject(), method);
    invocation.exceptionContextInstanceID = behaviour.GetInstanceID();
    // A method cached without parameters ignores what is added.
    if (!AddMessageArgument(behaviour, method, message, data, invocation))
        return;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    if (exception == nullptr && !result.IsNull())
        behaviour.HandleCoroutineReturnValue(method, result);
}

bool MonoBehaviour::CanHandleNotifications(void* receiver, int messageIndex, MessageData&)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    return behaviour.HasInstance() && behaviour.GetMonoReference().GetMethod(kScriptMethodMessageBase + messageIndex) != nullptr;
}

uint32_t MonoBehaviour::CalculateSupportedMessages()
{
    if (!HasInstance())
        return 0;
    uint32_t mask = 0;
    const MessageHandler& messages = MessageHandler::Get();
    const int fastCount = MessageIdentifier::GetOptimizedMessageCount();
    for (int index = 0; index < fastCount && size_t(index) < messages.GetMessageCount(); ++index)
    {
        const MessageIdentifier& message = messages.MessageIDToMessageIdentifier(index);
        if (message.HasOption(MessageIdentifier::kSendToScripts) && message.HasOption(MessageIdentifier::kUseFastLookup) &&
            m_ManagedReference.GetMethod(kScriptMethodMessageBase + index) != nullptr)
            mask |= 1u << (index & 31);
    }
    return mask;
}
