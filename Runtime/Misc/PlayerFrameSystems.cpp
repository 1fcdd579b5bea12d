#include "Runtime/Misc/PlayerFrameSystems.h"

// The frame systems these slots call (rendering, presentation, canvases,
// the end of the frame) are not part of this build yet: every player slot
// stays empty, which the loop skips.
void InitPlayerLoopCallbacks()
{
}
