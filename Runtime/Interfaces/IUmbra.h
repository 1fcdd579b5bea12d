#pragma once
// Installed by the occlusion culling module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IUmbra
{
public:
    virtual ~IUmbra() {}
};

IUmbra* GetIUmbra();
void SetIUmbra(IUmbra* implementation);
