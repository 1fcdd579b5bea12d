#include "Runtime/Graphics/RendererUpdateManager.h"

RendererUpdateManager gRendererUpdateManager;
