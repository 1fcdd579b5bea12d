#pragma once
// The frame code's calls of the table's event slots: an empty slot is skipped.

template<typename Function, typename... Args>
inline void CallPlayerLoopEvent(Function slot, Args... args)
{
    if (slot != nullptr)
        slot(args...);
}
