#include "Runtime/Input/Cursors.h"

void Cursors::RenderSoftwareCursor(int displayIndex)
{
    (void)displayIndex;
}
