#pragma once
// The GL device's graphics contexts: the record of one context and the
// master and main context slots.

#include "Runtime/GfxDevice/opengles/GfxDeviceLevelGL.h"

#include <stdint.h>

struct GraphicsContextGL
{
    void* window = nullptr; // the native window it draws into
    void* context = nullptr; // the native GL context
    uint64_t reserved = 0;
};

// The context the device renders with; null before one is set.
GraphicsContextGL* GetMainGraphicsContext();
void SetMainGraphicsContext(GraphicsContextGL* context);

// The master context, shared by every other context; null until assigned.
GraphicsContextGL* GetMasterGraphicsContext();
bool IsMasterGraphicsContextValid();
void AssignMasterGraphicsContextGL(GraphicsContextGL* context);
void SetMasterContextLevel(GfxDeviceLevelGL level);
GfxDeviceLevelGL GetMasterContextLevel();
// Destroys the master's native context and frees its record.
void CleanupMasterContext();

// Makes the context current on its window; logs "GLContext: failed to
// activate %p\n" and returns false when it cannot.
bool ActivateGraphicsContext(GraphicsContextGL* context, bool force, int flags);

// Swaps the window's buffers of the context.
void PresentContextGL(GraphicsContextGL* context);

// Destroys a context other than the master (a main context that was it
// becomes the master), frees its record and nulls the handle. The master
// and null are left alone; the window stays. The flag is not read.
void DestroyContextGL(GraphicsContextGL*& context, bool);
