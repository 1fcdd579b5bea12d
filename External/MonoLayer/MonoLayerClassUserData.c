/* The engine's per-class record. The runtime's class record has no slot for
 * it, so the layer keeps it in a side table keyed by the class. */
#include "MonoLayer.h"
#include "MonoLayerPointerMap.h"

#include <mono/metadata/class.h>

static MonoLayerPointerMap s_UserData = MONO_LAYER_POINTER_MAP_INITIALIZER;

/* No slot inside the class record: callers read through
 * mono_class_get_userdata when the offset is 0. */
MONO_LAYER_EXPORT int mono_class_get_userdata_offset(void)
{
    return 0;
}

MONO_LAYER_EXPORT void* mono_class_get_userdata(MonoClass* klass)
{
    return MonoLayerPointerMapGet(&s_UserData, klass);
}

MONO_LAYER_EXPORT void mono_class_set_userdata(MonoClass* klass, void* userData)
{
    MonoLayerPointerMapSet(&s_UserData, klass, userData);
}

__attribute__((destructor)) static void MonoLayerReleaseUserData(void)
{
    MonoLayerPointerMapRelease(&s_UserData);
}
