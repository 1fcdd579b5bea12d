#pragma once
// Installed by the screen capture module.
// The module declares its operations here; the core only tests for null and
// calls through.

class ICaptureScreenshot
{
public:
    virtual ~ICaptureScreenshot() {}
};

ICaptureScreenshot* GetICaptureScreenshot();
void SetICaptureScreenshot(ICaptureScreenshot* implementation);
