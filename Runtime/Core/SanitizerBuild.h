#pragma once
// Which sanitizer the build runs under, whatever the compiler: GCC says so
// with __SANITIZE_ADDRESS__ / __SANITIZE_THREAD__, clang only through
// __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define ENGINE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ENGINE_THREAD_SANITIZER 1
#endif
#endif
