#pragma once
// Installed by the particle system module.
// The module declares its operations here; the core only tests for null and
// calls through.

class IParticleSystem
{
public:
    virtual ~IParticleSystem() {}
};

IParticleSystem* GetIParticleSystem();
void SetIParticleSystem(IParticleSystem* implementation);
