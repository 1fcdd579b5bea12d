#pragma once
// Installed by the immediate-mode GUI module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IIMGUI
{
public:
    virtual ~IIMGUI() {}
};

IIMGUI* GetIIMGUI();
void SetIIMGUI(IIMGUI* implementation);
