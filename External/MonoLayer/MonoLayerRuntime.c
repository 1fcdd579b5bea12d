/* Runtime life cycle, configuration, threads and domains. */
#include "MonoLayer.h"

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>
#include <mono/utils/mono-dl-fallback.h>
#include <mono/utils/mono-logger.h>

#include <dlfcn.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The runtime's shutdown manages its own threads, thread pool and domain
 * references; these older entry points have nothing left to do. */
MONO_LAYER_EXPORT void mono_thread_suspend_all_other_threads(void) {}
MONO_LAYER_EXPORT void mono_thread_pool_cleanup(void) {}
MONO_LAYER_EXPORT void mono_threads_set_shutting_down(void) {}
MONO_LAYER_EXPORT void mono_thread_push_appdomain_ref(MonoDomain* domain) { (void)domain; }
MONO_LAYER_EXPORT void mono_thread_pop_appdomain_ref(void) {}

/* The runtime takes the legacy policy (an exception nobody catches on a
 * managed thread does not end the process) only from the configuration file
 * of a program it runs as its main program; neither the domain's
 * configuration file nor that of a created domain sets it. So an embedding
 * host keeps the current policy, whatever it asks for. */
MONO_LAYER_EXPORT void mono_runtime_unhandled_exception_policy_set(int policy) { (void)policy; }

MONO_LAYER_EXPORT void mono_ozmar_jit_cleanup(MonoDomain* domain)
{
    mono_jit_cleanup(domain);
}

MONO_LAYER_EXPORT int mono_ozmar_runtime_set_main_args(int argc, char** argv)
{
    return mono_runtime_set_main_args(argc, argv);
}

MONO_LAYER_EXPORT void mono_ozmar_domain_set_config(MonoDomain* domain, const char* baseDir, const char* configFileName)
{
    mono_domain_set_config(domain, baseDir, configFileName);
}

/* Texts the host hands over; the runtime itself does not read them. */
static pthread_mutex_t s_TextsLock = PTHREAD_MUTEX_INITIALIZER;
static char* s_EmbeddingHostName;
static char* s_DataDirectory;

static void MonoLayerReplaceText(char** slot, const char* text)
{
    char* copy = text != NULL ? strdup(text) : NULL;
    pthread_mutex_lock(&s_TextsLock);
    char* previous = *slot;
    *slot = copy;
    pthread_mutex_unlock(&s_TextsLock);
    free(previous);
}

MONO_LAYER_EXPORT void mono_ozmar_set_embeddinghostname(const char* name)
{
    MonoLayerReplaceText(&s_EmbeddingHostName, name);
}

MONO_LAYER_EXPORT void mono_ozmar_set_data_dir(const char* path)
{
    MonoLayerReplaceText(&s_DataDirectory, path);
}

void* MonoLayerStockFunction(const char* name, void* own)
{
    void* runtime = dlopen(MonoLayerRuntimeLibraryName(), RTLD_NOW | RTLD_LOCAL);
    if (runtime == NULL)
        return NULL;
    void* stock = dlsym(runtime, name);
    /* The library stays loaded as the layer's dependency. */
    dlclose(runtime);
    return stock != own ? stock : NULL;
}

/* The assembly folders last given, ':'-separated; start-up reads them. */
static char* s_AssembliesPath;

/* The list ends at an empty entry (two NULs in a row); the runtime takes a
 * ':'-separated list. */
MONO_LAYER_EXPORT void mono_set_assemblies_path_null_separated(const char* path)
{
    if (path == NULL)
    {
        MonoLayerReplaceText(&s_AssembliesPath, NULL);
        mono_set_assemblies_path(NULL);
        return;
    }
    size_t total = 0;
    for (const char* entry = path; *entry != '\0'; entry += strlen(entry) + 1)
        total += strlen(entry) + 1;
    char* joined = malloc(total + 1);
    if (joined == NULL)
        return;
    size_t at = 0;
    for (const char* entry = path; *entry != '\0'; entry += strlen(entry) + 1)
    {
        size_t length = strlen(entry);
        if (at != 0)
            joined[at++] = ':';
        memcpy(joined + at, entry, length);
        at += length;
    }
    joined[at] = '\0';
    MonoLayerReplaceText(&s_AssembliesPath, joined);
    mono_set_assemblies_path(joined);
    free(joined);
}

static int MonoLayerFileExists(const char* folder, size_t folderLength, const char* name)
{
    char path[4096];
    if (snprintf(path, sizeof(path), "%.*s/%s", (int)folderLength, folder, name) >= (int)sizeof(path))
        return 0;
    FILE* file = fopen(path, "rb");
    if (file == NULL)
        return 0;
    fclose(file);
    return 1;
}

/* In one of the ':'-separated folders. */
static int MonoLayerFileInFolders(const char* folders, const char* name)
{
    for (const char* entry = folders; entry != NULL && *entry != '\0';)
    {
        const char* end = strchr(entry, ':');
        size_t length = end != NULL ? (size_t)(end - entry) : strlen(entry);
        if (length != 0 && MonoLayerFileExists(entry, length, name))
            return 1;
        entry = end != NULL ? end + 1 : NULL;
    }
    return 0;
}

/* Where the runtime looks for its core library: the assembly folders, the
 * MONO_PATH folders, then the profile folder below the root folder. */
static int MonoLayerCorlibExists(const char* runtimeVersion)
{
    pthread_mutex_lock(&s_TextsLock);
    int found = MonoLayerFileInFolders(s_AssembliesPath, "mscorlib.dll");
    pthread_mutex_unlock(&s_TextsLock);
    if (found || MonoLayerFileInFolders(getenv("MONO_PATH"), "mscorlib.dll"))
        return 1;
    const char* root = mono_assembly_getrootdir();
    const char* profile = runtimeVersion != NULL && strncmp(runtimeVersion, "v4", 2) == 0 ? "mono/4.5/mscorlib.dll" : "mono/2.0/mscorlib.dll";
    return root != NULL && MonoLayerFileExists(root, strlen(root), profile);
}

typedef MonoDomain* (*MonoLayerInitFunction)(const char* rootDomainName, const char* runtimeVersion);

/* The class library's native half, which the runtime opens on its own,
 * binds the runtime's entry points by name from the global scope. The host
 * opens this layer with local symbols, so its dependency, the runtime, is
 * made global here: the runtime alone, not the layer's interposed names.
 * The handle is not closed: the runtime stays loaded with the layer anyway. */
static void MonoLayerPublishRuntimeSymbols(void)
{
    (void)dlopen(MonoLayerRuntimeLibraryName(), RTLD_NOW | RTLD_NOLOAD | RTLD_GLOBAL);
}

/* The stock start-up ends the process when the core library is missing;
 * the host gets a null domain instead and reports the failure itself. */
MONO_LAYER_EXPORT MonoDomain* mono_jit_init_version(const char* rootDomainName, const char* runtimeVersion)
{
    if (!MonoLayerCorlibExists(runtimeVersion))
        return NULL;
    MonoLayerPublishRuntimeSymbols();
    void* stock = MonoLayerStockFunction("mono_jit_init_version", (void*)&mono_jit_init_version);
    MonoLayerInitFunction init;
    memcpy(&init, &stock, sizeof(stock));
    return init != NULL ? init(rootDomainName, runtimeVersion) : NULL;
}

/* Every text the runtime prints or logs goes to the host's function. */
typedef int (*MonoLayerVPrintf)(const char* format, va_list arguments);
static MonoLayerVPrintf s_VPrintf;

static void MonoLayerForward(const char* format, ...)
{
    MonoLayerVPrintf function = __atomic_load_n(&s_VPrintf, __ATOMIC_ACQUIRE);
    if (function == NULL)
        return;
    va_list arguments;
    va_start(arguments, format);
    function(format, arguments);
    va_end(arguments);
}

static void MonoLayerPrint(const char* text, mono_bool isStdout)
{
    (void)isStdout;
    MonoLayerForward("%s", text);
}

static void MonoLayerLog(const char* logDomain, const char* logLevel, const char* message, mono_bool fatal, void* userData)
{
    (void)userData;
    (void)fatal;
    if (logDomain != NULL)
        MonoLayerForward("%s: %s: %s\n", logDomain, logLevel != NULL ? logLevel : "", message);
    else
        MonoLayerForward("%s: %s\n", logLevel != NULL ? logLevel : "", message);
}

MONO_LAYER_EXPORT void mono_ozmar_set_vprintf_func(MonoLayerVPrintf function)
{
    __atomic_store_n(&s_VPrintf, function, __ATOMIC_RELEASE);
    if (function == NULL)
        return;
    mono_trace_set_log_handler(MonoLayerLog, NULL);
    mono_trace_set_print_handler(MonoLayerPrint);
    mono_trace_set_printerr_handler(MonoLayerPrint);
}

/* Native libraries the runtime cannot find are asked of the host, which
 * answers with a path (or null). */
typedef const char* (*MonoLayerFindPlugin)(const char* name);
static MonoLayerFindPlugin s_FindPlugin;

static void* MonoLayerPluginOpen(const char* name, int flags, char** error, void* userData)
{
    (void)flags;
    (void)userData;
    MonoLayerFindPlugin find = __atomic_load_n(&s_FindPlugin, __ATOMIC_ACQUIRE);
    const char* path = find != NULL ? find(name) : NULL;
    if (path == NULL || path[0] == '\0')
        return NULL;
    void* handle = dlopen(path, RTLD_LAZY);
    if (handle == NULL && error != NULL)
    {
        const char* reason = dlerror();
        *error = strdup(reason != NULL ? reason : "cannot open");
    }
    return handle;
}

static void* MonoLayerPluginSymbol(void* handle, const char* name, char** error, void* userData)
{
    (void)userData;
    void* symbol = dlsym(handle, name);
    if (symbol == NULL && error != NULL)
    {
        const char* reason = dlerror();
        *error = strdup(reason != NULL ? reason : "symbol not found");
    }
    return symbol;
}

static void* MonoLayerPluginClose(void* handle, void* userData)
{
    (void)userData;
    dlclose(handle);
    return NULL;
}

static void MonoLayerRegisterPluginFallback(void)
{
    mono_dl_fallback_register(MonoLayerPluginOpen, MonoLayerPluginSymbol, MonoLayerPluginClose, NULL);
}

MONO_LAYER_EXPORT void mono_set_find_plugin_callback(MonoLayerFindPlugin callback)
{
    static pthread_once_t registered = PTHREAD_ONCE_INIT;
    __atomic_store_n(&s_FindPlugin, callback, __ATOMIC_RELEASE);
    pthread_once(&registered, MonoLayerRegisterPluginFallback);
}
