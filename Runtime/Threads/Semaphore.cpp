#include "Runtime/Threads/Semaphore.h"

#include "Runtime/Profiler/BuiltinCategories.h"

profiling::Marker Semaphore::s_ProfileWaitForSignal(profiling::kInternal, "Semaphore.WaitForSignal", 2048);
