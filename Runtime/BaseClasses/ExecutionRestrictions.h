#pragma once
// Operations that are refused while a bit is set: immediate destruction and
// synchronous scene unloading (around physics and animation callbacks and
// validation), and sending messages to game objects (while loaded game
// objects are awoken, during consistency checks and validation).

#include <stdint.h>

enum ExecutionRestrictions : uint32_t
{
    kNoRestriction = 0,
    kNoImmediateDestroy = 1,
    kNoSendMessage = 4,
};

inline ExecutionRestrictions operator|(ExecutionRestrictions a, ExecutionRestrictions b)
{
    return ExecutionRestrictions(uint32_t(a) | uint32_t(b));
}

ExecutionRestrictions GetExecutionRestrictions();
// Returns the previous value, which the caller restores afterwards.
ExecutionRestrictions SetExecutionRestrictions(ExecutionRestrictions restrictions);

bool IsWorldPlaying();
void SetIsWorldPlaying(bool playing);
