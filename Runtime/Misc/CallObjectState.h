#pragma once
// The answer of a one-time call on an object (a coroutine step, a completion
// callback): finished means the call is done with its user data and the
// clean-up may release it; any other value leaves the user data to the callee.

#include <stdint.h>

enum CallObjectState : int32_t
{
    kCallObjectStateContinue = 0,
    kCallObjectStateFinished = 1,
};

class Object;

typedef CallObjectState (*CallObjectFunction)(Object* object, void* userData);
typedef CallObjectState (*CallObjectCleanupFunction)(void* userData);
