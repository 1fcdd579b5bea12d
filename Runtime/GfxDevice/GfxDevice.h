#pragma once
// Whether the graphics device exists. The device layer announces its device
// here when it creates it and withdraws it when it destroys it.

class GfxDevice;

bool IsGfxDevice();
void SetGfxDevice(GfxDevice* device);

// Creates the device for the chosen renderer and announces it. False when
// no device can be made: this build has no device back-end yet.
bool InitializeGfxDevice();
