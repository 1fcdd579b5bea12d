#pragma once
// Installed by the audio graph module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IDSPGraph
{
public:
    virtual ~IDSPGraph() {}
};

IDSPGraph* GetIDSPGraph();
void SetIDSPGraph(IDSPGraph* implementation);
