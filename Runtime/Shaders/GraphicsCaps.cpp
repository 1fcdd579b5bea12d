#include "Runtime/Shaders/GraphicsCaps.h"

GraphicsCaps& GetGraphicsCaps()
{
    static GraphicsCaps caps;
    return caps;
}
