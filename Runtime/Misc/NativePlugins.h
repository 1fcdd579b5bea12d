#pragma once
// Native plug-ins the game ships: shared libraries in the data folder's
// "Plugins" folder (its "x86_64" subfolder first), found by library name,
// opened, and registered with their entry points. Preloading at start-up
// only makes every library there resident so that later loads and their
// dependencies resolve.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Misc/PluginRegistry.h"

// The folders of the current and of the legacy managed runtime inside the
// data folder.
extern const char kMonoBleedingEdgeFrameworkDirectory[];
extern const char kMonoFrameworkDirectory[];

// <data folder>/Plugins.
core::string GetBasePluginPath();

// The first of <folder>/<name's folder>/lib<last>.so and .../<last>.so that
// exists, in the architecture folder (when it exists) and then the plug-in
// folder; the name unchanged when none does.
core::string FindPluginExecutable(const char* name);

// The resolved path of the name, cached for the rest of the run (found or
// not): the managed runtime's own native library of that name, else the
// plug-in folders' library for the name without its library extension. The
// string belongs to the cache and lives until run-time clean-up.
const char* GetOzmarPluginPath(const char* name);

// Resolves and loads the library. Returns the resolved path when it was
// loaded, the resolved path when it resolved to the name itself (nothing is
// opened then), otherwise the name. `handle` may be null; otherwise it
// receives the library handle or null.
const char* FindAndLoadOzmarPlugin(const char* name, void** handle);

// Opens with immediate binding and local symbols; when asked, a failure is
// logged with the loader's reason.
void* LoadPluginExecutable(const char* path, bool reportFailure);
// The exported symbol or null, silently.
void* LoadPluginFunction(void* handle, const char* name);
// Looks up the entry points and registers the plug-in.
void InitializePlugin(void* handle);

// Opens every shared library under the plug-in folder, in passes until a
// pass opens nothing, so that a library loads after the ones it needs;
// lists those that never load. None is registered. True when at least one
// library was opened.
bool PreloadPlugins();

// Loads the plug-ins the build settings list as preloaded and after each
// one sends every plug-in an initialise event without a device.
void PluginsInitializePreloadedPlugins();
