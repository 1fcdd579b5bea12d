#pragma once
// Loads and drops texture mip levels as the cameras need them. No texture
// streams yet: the step has nothing to schedule.

namespace TextureStreamingManager
{
    void Update();
}
