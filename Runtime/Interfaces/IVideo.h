#pragma once
// Installed by the video manager.
// The module declares its operations here; the core only tests for null and
// calls through.

class IVideo
{
public:
    virtual ~IVideo() {}
};

IVideo* GetIVideo();
void SetIVideo(IVideo* implementation);
