#pragma once
// AsyncOperation: the handle for work that finishes later. Reference
// counted and shared between threads: the creator holds the first
// reference; the last release destroys and frees it with the label it was
// made under. On completion (main thread) the stored callback runs on the
// owning behaviour, then its clean-up, then the script wrapper is let go.

#include "Runtime/Core/SharedObject.h"
#include "Runtime/Misc/CallObjectState.h"
#include "Runtime/Scripting/ScriptingGCHandle.h"

class AsyncOperation : public SharedObject<AsyncOperation, true>
{
public:
    explicit AsyncOperation(MemLabelId label);
    // Lets go of the script wrapper if still held.
    virtual ~AsyncOperation();

    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
    // A plain operation has no priority: always 0, setting is ignored.
    virtual int GetPriority() const { return 0; }
    virtual void SetPriority(int priority) { (void)priority; }
    // Only scene loads can be held back; every other operation activates.
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool allow) { (void)allow; }
    // Completion, main thread: the callback on a live behaviour, its clean-up,
    // then the script wrapper is released.
    virtual void InvokeCoroutine();

    // behaviour may be null (instance identifier 0).
    void SetCoroutineCallback(CallObjectFunction callback, Object* behaviour, void* userData, CallObjectCleanupFunction cleanup);
    void SetCoroutineBehaviour(Object* behaviour);
    // For an operation that will never complete: the clean-up runs, the
    // callback never does.
    void CleanupCoroutine();
    bool HasCoroutineCallback() const { return m_CoroutineCallback != nullptr; }
    int GetCoroutineBehaviourInstanceID() const { return m_CoroutineBehaviour; }

    void SetCachedScriptingObject(ScriptingObjectPtr object);
    void ClearCachedScriptingObject();
    bool HasCachedScriptingObject() const { return m_CachedScriptingObject.HasTarget(); }

    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

private:
    CallObjectFunction m_CoroutineCallback;
    CallObjectCleanupFunction m_CoroutineCleanup;
    void* m_CoroutineUserData;
    int m_CoroutineBehaviour; // instance identifier, 0 for none
    ScriptingGCHandle m_CachedScriptingObject;
};
