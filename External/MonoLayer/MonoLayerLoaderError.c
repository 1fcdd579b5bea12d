/* The loader's last error: the method whose signature could not be loaded.
 * The layer takes over mono_method_signature to notice the failure. Every
 * caller, the runtime's own included (the layer comes first in its lookup
 * group), gets the stock answer; the stock function is called through a
 * handle on the runtime library. */
#include "MonoLayer.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/utils/mono-error.h>
#include <mono/utils/mono-publib.h>

#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef MonoMethodSignature* (*MonoLayerSignatureFunction)(MonoMethod* method);

static MonoLayerSignatureFunction s_StockSignature;
static _Thread_local MonoMethod* t_FailedSignature;

static void MonoLayerResolveStockSignature(void)
{
    void* stock = MonoLayerStockFunction("mono_method_signature", (void*)&mono_method_signature);
    memcpy(&s_StockSignature, &stock, sizeof(stock));
}

MONO_LAYER_EXPORT MonoMethodSignature* mono_method_signature(MonoMethod* method)
{
    static pthread_once_t resolved = PTHREAD_ONCE_INIT;
    pthread_once(&resolved, MonoLayerResolveStockSignature);
    if (s_StockSignature == NULL)
        return NULL;
    MonoMethodSignature* signature = s_StockSignature(method);
    if (signature == NULL)
        t_FailedSignature = method;
    return signature;
}

MONO_LAYER_EXPORT MonoMethodSignature* mono_method_signature_checked(MonoMethod* method, MonoError* error)
{
    if (error != NULL)
        mono_error_init(error);
    return mono_method_signature(method);
}

/* The calling thread's last signature failure as a TypeLoadException, once;
 * null when there was none since the last call. */
MONO_LAYER_EXPORT MonoException* mono_ozmar_loader_get_last_error_and_error_prepare_exception(void)
{
    MonoMethod* method = t_FailedSignature;
    if (method == NULL)
        return NULL;
    char* name = mono_method_full_name(method, 0);
    t_FailedSignature = NULL;
    static const char kPrefix[] = "Could not load signature of ";
    size_t length = sizeof(kPrefix) + (name != NULL ? strlen(name) : 0);
    char* message = malloc(length);
    if (message != NULL)
        snprintf(message, length, "%s%s", kPrefix, name != NULL ? name : "");
    mono_free(name);
    MonoException* exception = mono_exception_from_name_msg(mono_get_corlib(), "System", "TypeLoadException", message != NULL ? message : kPrefix);
    free(message);
    return exception;
}
