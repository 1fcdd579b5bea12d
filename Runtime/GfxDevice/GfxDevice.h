#pragma once
// Whether the graphics device exists. The device layer announces its device
// here when it creates it and withdraws it when it destroys it.

class GfxDevice;

bool IsGfxDevice();
void SetGfxDevice(GfxDevice* device);
