#pragma once
// The immediate-mode GUI's queue of input events, sent to the GUI before the
// update and dropped at the end of the frame. Nothing queues events yet: the
// GUI system comes later. Main thread only.

class GUIEventManager
{
public:
    // Drops the events the frame did not use.
    void ClearEvents() { m_QueuedEventCount = 0; }
    int GetQueuedEventCount() const { return m_QueuedEventCount; }

private:
    int m_QueuedEventCount = 0;
};

GUIEventManager& GetGUIEventManager();
