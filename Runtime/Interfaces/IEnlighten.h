#pragma once
// Installed by the realtime global illumination manager.
// The module declares its operations here; the core only tests for null and
// calls through.

class IEnlighten
{
public:
    virtual ~IEnlighten() {}
};

IEnlighten* GetIEnlighten();
void SetIEnlighten(IEnlighten* implementation);
