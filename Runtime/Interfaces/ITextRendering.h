#pragma once
// Installed by the text rendering module.
// The module declares its operations here; the core only tests for null and
// calls through.

namespace TextRendering
{
    class ITextRendering
    {
    public:
        virtual ~ITextRendering() {}

        // Drops the cached text mesh generators (while all objects are cleaned up).
        virtual void TMGenFlush() {}
    };

    ITextRendering* GetITextRendering();
    void SetITextRendering(ITextRendering* implementation);
}
