#pragma once
// Tracks the renderers' per-frame transform changes. So far only its frame
// counter, which tells a renderer whether its previous-frame matrices are
// from the frame before. Main thread only.

#include <stdint.h>

class RendererUpdateManager
{
public:
    uint32_t GetFrameIndex() const { return m_FrameIndex; }
    // Once per frame in which cameras use motion vectors.
    void AdvanceFrameIndex() { ++m_FrameIndex; }

private:
    uint32_t m_FrameIndex = 0;
};

extern RendererUpdateManager gRendererUpdateManager;
