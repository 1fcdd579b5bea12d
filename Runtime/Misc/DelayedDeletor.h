#pragma once
// DelayedDeletor<T>: frees one object at the end of the frame, after every
// reader that may still hold it from this frame is done (a double cache's
// replaced table). The object and the deletor itself were allocated under
// the same label; the object's destructor frees its own storage under its
// own label.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/EndOfFrameCallbacks.h"

template<typename T>
class DelayedDeletor : public EndOfFrameCallback
{
public:
    // Allocates a deletor for the object and queues it for the end of the
    // current frame (or of the next one).
    static void Schedule(T* object, const MemLabelId& label, bool nextFrame = false)
    {
        EndOfFrameCallbacks::Enqueue(OZMAR_NEW(DelayedDeletor, label)(object, label), nextFrame);
    }

    DelayedDeletor(T* object, const MemLabelId& label) : m_Object(object), m_Label(label) {}

    void operator()() override
    {
        if (m_Object != nullptr)
        {
            delete_internal(m_Object, m_Label);
            m_Object = nullptr;
        }
        const MemLabelId label = m_Label;
        delete_internal(this, label);
    }

private:
    T* m_Object;
    MemLabelId m_Label;
};
