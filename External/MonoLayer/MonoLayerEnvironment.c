/* Environment settings the runtime reads when it starts, applied when the
 * layer is loaded, so before the host can start the runtime. */
#include <stdlib.h>
#include <string.h>

/* Debian's Boehm build aborts in mono_gc_collect on the host's main thread
 * after a managed call ("Cannot transition thread ... from STATE_BLOCKING")
 * unless threads are suspended preemptively. */
static void MonoLayerSetThreadSuspendPolicy(void)
{
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
}

/* A crash would otherwise start gdb for a native backtrace. */
static void MonoLayerDisableDebuggerBacktrace(void)
{
    static const char kOption[] = "no-gdb-backtrace";
    const char* current = getenv("MONO_DEBUG");
    if (current == NULL || current[0] == '\0')
    {
        setenv("MONO_DEBUG", kOption, 1);
        return;
    }
    /* Options are comma separated; keep the user's, add ours once. */
    size_t optionLength = strlen(kOption);
    for (const char* at = current; (at = strstr(at, kOption)) != NULL; at += optionLength)
    {
        int startsOption = at == current || at[-1] == ',';
        int endsOption = at[optionLength] == '\0' || at[optionLength] == ',';
        if (startsOption && endsOption)
            return;
    }
    size_t currentLength = strlen(current);
    char* combined = malloc(currentLength + 1 + optionLength + 1);
    if (combined == NULL)
        return;
    memcpy(combined, current, currentLength);
    combined[currentLength] = ',';
    memcpy(combined + currentLength + 1, kOption, optionLength + 1);
    setenv("MONO_DEBUG", combined, 1);
    free(combined);
}

__attribute__((constructor)) static void MonoLayerApplyEnvironment(void)
{
    MonoLayerSetThreadSuspendPolicy();
    MonoLayerDisableDebuggerBacktrace();
}
