#pragma once
// Installed by the audio graph module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IDSPGraph
{
public:
    virtual ~IDSPGraph() {}

    // Frees audio kernel memory a job was asked to free; false when the
    // memory may not be freed from here. Without the module's own answer
    // nothing is freed.
    virtual bool ReleaseArray(void* memory)
    {
        (void)memory;
        return false;
    }
};

IDSPGraph* GetIDSPGraph();
void SetIDSPGraph(IDSPGraph* implementation);
