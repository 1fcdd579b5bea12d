#pragma once
// Private to the script method cache: the signature checks of methods found
// for its slots, and the one form of their error records.

#include "Runtime/Core/Containers/StringFwd.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class MessageIdentifier;
class Object;

// An error record (source error, mode 0x804) against the context object,
// with the runtime manager as its identifier.
void LogScriptMethodError(const core::string& message, Object* context);

// Whether a method found under an engine message's name may receive it;
// logs why not. OnLevelWasLoaded also logs its deprecation.
bool IsValidScriptMessageMethod(ScriptingMethodPtr method, const MessageIdentifier& message, ScriptingClassPtr klass, Object* context);

// The built-in slot checks: OnRenderImage(RenderTexture, RenderTexture) and
// OnAudioFilterRead(float[], int).
ScriptingMethodPtr RenderImageFilterValidateCallback(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context);
ScriptingMethodPtr AudioFilterReadValidateCallback(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context);
