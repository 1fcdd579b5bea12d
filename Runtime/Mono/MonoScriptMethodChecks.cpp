#include "Runtime/Mono/MonoScriptMethodChecks.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingManager.h"

#include <string.h>

namespace
{
    const LogMessageFlags kScriptMethodErrorMode = kSourceError | kLog;

    // The first entry is the message's name, the second the text that follows it.
    const char* const deprecatedMessages[] = {
        "OnLevelWasLoaded",
        "This message has been deprecated and will be removed in a later version of Ozmar",
    };

    int InstanceIDOf(const Object* object)
    {
        return object != nullptr ? object->GetInstanceID() : 0;
    }

    int ManagerIdentifier(const ScriptingManager* manager)
    {
        return manager != nullptr ? manager->GetInstanceID() : 0;
    }

    void LogError(const core::string& message, Object* context, int managerIdentifier)
    {
        DebugStringToFile(message, __FILE__, __LINE__, -1, kScriptMethodErrorMode, InstanceIDOf(context), managerIdentifier);
    }

    const char* ClassNameOrEmpty(ScriptingClassPtr klass)
    {
        return klass != nullptr ? scripting_class_get_name(klass) : "";
    }

    bool CheckParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected, unsigned count, Object* context,
        int managerIdentifier)
    {
        const char* const className = ClassNameOrEmpty(klass);
        const char* const methodName = scripting_method_get_name(method);
        const char* const suffix = "The function will be ignored.";
        if (scripting_method_get_argument_count(method) != int(count))
        {
            const core::string prefix = Format("Script error (%s): %s.\n", className, methodName);
            LogError(Format("%sThe function must have exactly %i parameters.\n%s", prefix.c_str(), int(count), suffix), context, managerIdentifier);
            return false;
        }
        const ScriptingClassPtr systemObject = GetCommonScriptingClasses().systemObject;
        for (unsigned j = 0; j < count; ++j)
        {
            const ScriptingClassPtr parameterClass = scripting_class_from_type(scripting_method_get_nth_argumenttype(method, int(j)));
            if (parameterClass != nullptr && parameterClass == systemObject)
                continue;
            if (expected[j] != nullptr && parameterClass != nullptr &&
                (expected[j] == parameterClass || scripting_class_is_subclass_of(expected[j], parameterClass)))
                continue;
            core::string message = Format("Script error(%s): %s.\n", className, methodName);
            message += "The function parameters have to be of type: ";
            for (unsigned k = 0; k < count; ++k)
            {
                if (k != 0)
                    message += " and ";
                message += ClassNameOrEmpty(expected[k]);
            }
            message += ".\n";
            message += suffix;
            LogError(message, context, managerIdentifier);
            return false;
        }
        return true;
    }

    bool AcceptsMessageParameter(ScriptingTypePtr parameterType, ScriptingClassPtr parameterClass, const MessageIdentifier& message,
        const core::string& header, const char* trailer, Object* context)
    {
        const Ozmar::Type* const expected = message.GetParameterType();
        if (const char* className = message.GetScriptingParameterClassName())
        {
            if (parameterClass != nullptr && parameterClass == scripting_class_from_fullname("OzmarEngine.dll", "OzmarEngine", className))
                return true;
        }
        if (parameterClass != nullptr && parameterClass == GetCommonScriptingClasses().systemObject)
            return true;

        const ScriptingManager* manager = GetScriptingManagerPtr();
        if (scripting_type_is_byref(parameterType))
        {
            LogError(header + (scripting_type_is_out(parameterType) ? "out" : "ref") + " keyword is not allowed in " + expected->GetName() + " parameter.\n" + trailer,
                context, ManagerIdentifier(manager));
            return false;
        }
        const Ozmar::Type* const native = manager != nullptr && parameterClass != nullptr ? manager->NativeTypeForScriptingClass(parameterClass) : nullptr;
        // An engine-object parameter may be declared as any of its base types.
        const bool isEngineObjectType = expected->GetSize() > 0;
        bool accepted = native != nullptr && (isEngineObjectType ? expected->IsDerivedFrom(native) : native == expected);
        // Messages that carry a managed object name the runtime's object type.
        accepted = accepted || expected == Ozmar::Type::FindTypeByName("MonoObject");
        if (!accepted)
            LogError(header + "This message parameter has to be of type: " + expected->GetName() + "\n" + trailer, context, ManagerIdentifier(manager));
        return accepted;
    }
}

void LogScriptMethodError(const core::string& message, Object* context)
{
    LogError(message, context, ManagerIdentifier(GetScriptingManagerPtr()));
}

bool IsValidScriptMessageMethod(ScriptingMethodPtr method, const MessageIdentifier& message, ScriptingClassPtr klass, Object* context)
{
    const char* const name = message.GetName();
    if (strcmp(name, deprecatedMessages[0]) == 0)
    {
        DebugStringToFile(Format("%s was found on %s\n%s", name, ClassNameOrEmpty(klass), deprecatedMessages[1]), __FILE__, __LINE__, -1,
            kScriptingWarning, InstanceIDOf(context));
    }

    const core::string header = core::string("Script error: ") + name + "\n";
    const char* const trailer = "The message will be ignored.";
    const int parameterCount = scripting_method_get_argument_count(method);
    if (parameterCount == 0)
        return true;
    if (parameterCount >= 2)
    {
        LogScriptMethodError(header + "The message must have 0 or 1 parameters.\n" + trailer, context);
        return false;
    }
    if (message.GetParameterType() == nullptr)
    {
        LogScriptMethodError(header + "The message may not have any parameters.\n" + trailer, context);
        return false;
    }
    const ScriptingTypePtr parameterType = scripting_method_get_nth_argumenttype(method, 0);
    return AcceptsMessageParameter(parameterType, scripting_class_from_type(parameterType), message, header, trailer, context);
}

bool CheckMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected, unsigned count, Object* context,
    const ScriptingManager& manager)
{
    return CheckParameters(method, klass, expected, count, context, manager.GetInstanceID());
}

bool Check2MethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, ScriptingClassPtr first, ScriptingClassPtr second, Object* context,
    const ScriptingManager& manager)
{
    const ScriptingClassPtr expected[] = { first, second };
    return CheckMethodParameters(method, klass, expected, 2, context, manager);
}

bool Check3MethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, ScriptingClassPtr first, ScriptingClassPtr second,
    ScriptingClassPtr third, Object* context, const ScriptingManager& manager)
{
    const ScriptingClassPtr expected[] = { first, second, third };
    return CheckMethodParameters(method, klass, expected, 3, context, manager);
}

bool Check4MethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, ScriptingClassPtr first, ScriptingClassPtr second,
    ScriptingClassPtr third, ScriptingClassPtr fourth, Object* context, const ScriptingManager& manager)
{
    const ScriptingClassPtr expected[] = { first, second, third, fourth };
    return CheckMethodParameters(method, klass, expected, 4, context, manager);
}

ScriptingMethodPtr RenderImageFilterValidateCallback(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context)
{
    const ScriptingClassPtr renderTexture = GetCoreScriptingClasses().RenderTexture;
    const ScriptingClassPtr expected[] = { renderTexture, renderTexture };
    return CheckParameters(method, klass, expected, 2, context, ManagerIdentifier(GetScriptingManagerPtr())) ? method : nullptr;
}

ScriptingMethodPtr AudioFilterReadValidateCallback(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    const ScriptingClassPtr expected[] = { common.singleArray, common.int32 };
    return CheckParameters(method, klass, expected, 2, context, ManagerIdentifier(GetScriptingManagerPtr())) ? method : nullptr;
}
