#pragma once
// The global manager that collects, once per frame early in the frame, the
// viewpoints of every active streaming controller for the texture mip
// streaming. It keeps the controllers by instance identifier, so one that
// was unloaded is loaded again or skipped. Main thread only.

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Utilities/dynamic_array.h"

class StreamingController;

class StreamingManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(StreamingManager, GlobalGameManager)
public:
    // Takes over the texture streaming's own adding of game cameras and
    // hangs the collection into its player-loop slot.
    StreamingManager(MemLabelId label, ObjectCreationMode mode);
    ~StreamingManager() override;

    // Null is kept as identifier 0.
    void AddStreamingController(StreamingController* controller);
    // Every entry of that controller.
    void RemoveStreamingController(StreamingController* controller);
    const dynamic_array<int>& GetControllerIDs() const { return m_Controllers; }

    // Collects the frame's viewpoints.
    void Update();
    // The player-loop step: Update while the device and the quality allow
    // mip streaming.
    static void PlayerLoopHandlerStatic();

private:
    dynamic_array<int> m_Controllers;
};

// Manager slot 18; null while there is none.
StreamingManager* GetStreamingManagerPtr();

namespace StreamingManagerClasses
{
    void RegisterClasses();
}
