#include "Runtime/Input/Cursors.h"

#include "PlatformDependent/Linux/SDLCursor.h"

#include <map>
#include <new>
#include <stdint.h>

namespace Cursors
{
namespace
{
    typedef OzmarCursor<void*> Cursor;

    struct CursorManager
    {
        Cursor defaultCursor;
        Cursor currentCursor;
        // The window system's own cursor is not the manager's to free.
        bool defaultIsSystemCursor = false;
        // By the device texture identifier of the cursor's texture.
        std::map<uint32_t, Cursor> cache;
    };

    // In storage of its own: a manager a cursor query made is no leak of
    // the engine's memory when nothing cleans it up (a test run).
    alignas(CursorManager) unsigned char s_CursorManagerStorage[sizeof(CursorManager)];
    CursorManager* s_CursorManager = nullptr;

    CursorManager& GetCursorManager()
    {
        if (s_CursorManager == nullptr)
            s_CursorManager = new (s_CursorManagerStorage) CursorManager();
        return *s_CursorManager;
    }
}

int GetSoftwareCursor()
{
    return GetCursorManager().currentCursor.softwareTexture;
}

Vector2f GetCursorHotspot()
{
    return GetCursorManager().currentCursor.hotspot;
}

void RenderSoftwareCursor(int displayIndex)
{
    (void)displayIndex;
    // Only a cursor with a software texture is drawn, and no cursor has one
    // before textures exist.
    (void)GetSoftwareCursor();
}

void CleanupCursors()
{
    if (s_CursorManager == nullptr)
        return;
    CursorManager& manager = *s_CursorManager;
    if (!manager.defaultIsSystemCursor && manager.defaultCursor.nativeHandle != nullptr)
        FreeNativeCursor(manager.defaultCursor.nativeHandle);
    for (std::map<uint32_t, Cursor>::iterator it = manager.cache.begin(); it != manager.cache.end(); ++it)
    {
        if (it->second.nativeHandle != nullptr)
            FreeNativeCursor(it->second.nativeHandle);
    }
    s_CursorManager->~CursorManager();
    s_CursorManager = nullptr;
}

bool HasCursorManager()
{
    return s_CursorManager != nullptr;
}
}
