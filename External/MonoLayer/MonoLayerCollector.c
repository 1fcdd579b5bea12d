/* The collector switch, handle domains and the layer's own memory. */
#include "MonoLayer.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>
#include <mono/utils/mono-publib.h>

#include <pthread.h>

static pthread_mutex_t s_DisableLock = PTHREAD_MUTEX_INITIALIZER;
static int s_DisableCount;

MONO_LAYER_EXPORT void mono_ozmar_gc_disable(void)
{
    pthread_mutex_lock(&s_DisableLock);
    ++s_DisableCount;
    MonoLayerPauseCollector();
    pthread_mutex_unlock(&s_DisableLock);
}

/* An enable without a disable is ignored, so the collector's count never
 * goes below zero. */
MONO_LAYER_EXPORT void mono_ozmar_gc_enable(void)
{
    pthread_mutex_lock(&s_DisableLock);
    if (s_DisableCount > 0)
    {
        --s_DisableCount;
        MonoLayerResumeCollector();
    }
    pthread_mutex_unlock(&s_DisableLock);
}

MONO_LAYER_EXPORT mono_bool mono_ozmar_gc_is_disabled(void)
{
    pthread_mutex_lock(&s_DisableLock);
    mono_bool disabled = s_DisableCount > 0;
    pthread_mutex_unlock(&s_DisableLock);
    return disabled;
}

/* Judged by the target's domain: a handle whose weak target was collected is
 * in no domain. */
MONO_LAYER_EXPORT mono_bool mono_gchandle_is_in_domain(uint32_t gchandle, MonoDomain* domain)
{
    MonoObject* target = mono_gchandle_get_target(gchandle);
    return target != NULL && mono_object_get_domain(target) == domain;
}

MONO_LAYER_EXPORT void mono_ozmar_g_free(void* address)
{
    mono_free(address);
}
