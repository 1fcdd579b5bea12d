#pragma once
// Native plug-ins the game ships, found by library name. The plug-in
// folders of the data folder are not searched yet, so no name resolves to a
// plug-in and each is handed back for the system's own library search.

// The resolved path when a library was loaded, otherwise the resolved path
// or the name. `handle` may be null; otherwise it receives the library
// handle or null.
const char* FindAndLoadOzmarPlugin(const char* name, void** handle);
