#pragma once
// Coroutine: one running script enumerator, stepped by the engine. Each step
// calls the enumerator's MoveNext; the value it yields says when the next
// step runs (a delayed call, another coroutine finishing, an asynchronous
// operation completing). The record is reference counted: the creator holds
// the first reference, every pending resumption holds one (the delayed call,
// the operation's completion callback, the wait for another coroutine) and a
// running step holds one for its duration; the last one finishes it. A
// managed Coroutine object handed to scripts keeps the record's address and
// is held by the record until it finishes; the record is then freed when
// that object lets it go. Main thread only.

#include "Runtime/Misc/CallObjectState.h"
#include "Runtime/Scripting/ScriptingGCHandle.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/LinkedList.h"

#include <stdint.h>

class AsyncOperation;
class MonoBehaviour;
class Object;

class Coroutine : public ListElement
{
public:
    Coroutine();
    ~Coroutine();

    // One step. 1: the caller must drop its reference afterwards; 0: the
    // record is already released. *exceptionThrown (may be null) tells
    // whether MoveNext or Current threw.
    int Run(bool* exceptionThrown);

    // The delayed-call function that resumes a coroutine and its clean-up,
    // which drops the reference the call held (1 while references remain,
    // 0 once the record is finished).
    static CallObjectState ContinueCoroutine(Object* behaviour, void* coroutine);
    static CallObjectState CleanupCoroutine(void* coroutine);
    // The managed Coroutine object lets go of its record.
    static void CleanupCoroutineGC(void* coroutine);

    // Delayed-call filters: the scheduled record against a target.
    // The record itself, or a nested record whose waiter is the target.
    static bool CompareCoroutineDirect(void* scheduledCoroutine, void* target);
    // The record's method has the target name.
    static bool CompareCoroutineMethodName(void* scheduledCoroutine, void* target);
    // The record's enumerator (a nested one's: its waiter's) is the target
    // enumerator (a _MonoObject*).
    static bool CompareCoroutineEnumerator(void* scheduledCoroutine, void* target);

    // Records alive now, for leak checks.
    static int GetLiveRecordCount();

    bool IsDone() const { return m_IsDone; }
    int GetRefCount() const { return m_RefCount; }
    ScriptingObjectPtr GetEnumerator() const { return m_Enumerator.Resolve(); }

    ScriptingGCHandle m_Enumerator; // strong
    ScriptingGCHandle m_CoroutineGC; // strong, on the managed Coroutine object, when one was made
    ScriptingMethodPtr m_Method; // the method that made the enumerator; null when started from one
    ScriptingMethodPtr m_MoveNext; // the enumerator's own implementations
    ScriptingMethodPtr m_Current;
    MonoBehaviour* m_Behaviour; // the owner; null once stopped
    int32_t m_RefCount;
    bool m_IsDone; // finished or released
    Coroutine* m_Waiter; // resumed when this one finishes
    Coroutine* m_WaitingFor; // the one this waits for
    AsyncOperation* m_AsyncOperation; // counted
    bool m_IsNested; // both parts of a pair made by yielding an enumerator

    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

private:
    void ProcessCoroutineCurrent();
    void HandleIEnumerableCurrentReturnValue(ScriptingObjectPtr value);
    // Holds a reference for the call; seconds 0 with 2|8 is the next frame.
    void Schedule(float seconds, uint32_t modes);
    void ScheduleNextFrame();
    // The last reference went.
    void Finish();
    int GetContextInstanceID() const;
};

// The managed Coroutine object's release call.
void Coroutine_CUSTOM_ReleaseCoroutine(void* coroutine);
void RegisterCoroutineBindings();
