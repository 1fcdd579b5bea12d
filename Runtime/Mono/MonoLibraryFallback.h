#pragma once
// How the runtime finds the native libraries that managed platform-invoke
// declarations name: the plug-in lookup, then fall-back handlers that open
// the name inside the application's native-libraries folder. The names come
// from game code: one with a ".." component is refused; an absolute name is
// left to the runtime's own loading.

// Registers the plug-in callback and the fall-back handlers with the
// runtime; the folder is copied.
void RegisterMonoLibraryFallbacks(const char* nativeLibsFolder);

// The plug-in loader's answer for the library of `name`; null for an
// absolute name or one with a ".." component.
const char* FindAndLoadOzmarPluginMonoWrapper(const char* name);

// The fall-back handlers as the runtime calls them; `error` is the runtime's
// request for an error (null when it asked for none).
void* MonoFallbackOpenLibrary(const char* name, int flags, char** error, void* userData);
void* MonoFallbackLookupSymbol(void* handle, const char* name, char** error, void* userData);
void* MonoFallbackCloseLibrary(void* handle, void* userData);
