/* The compiled library of the compiler service's tests, found by the
   plug-in search as "lib_thrax_generated": "thrax.initialize" and one
   compiled job function, exported under the hash of the fixture method
   it stands for (THRAX_COMPILED_FUNCTION_NAME, made at build time). */
#include <stddef.h>

typedef void* (*ExternalFunctionLookup)(const char* name);
typedef void (*AbortFunction)(const char* exceptionName, const char* exceptionMessage);

/* The fixture's CompiledJob struct. */
struct CompiledJob
{
    int* output;
    int abort;
    int threadIndex;
};

static ExternalFunctionLookup s_Lookup;

__attribute__((visibility("default"))) void ThraxInitialize(ExternalFunctionLookup lookup) __asm__("thrax.initialize");
void ThraxInitialize(ExternalFunctionLookup lookup)
{
    s_Lookup = lookup;
}

/* Writes 1000 + its thread index; an aborting job leaves through
   thrax_abort before it writes anything. */
void CompiledJobExecute(void* jobData, void* additionalPtr, void* bufferRangePatchData, void* ranges, int jobIndex);
void CompiledJobExecute(void* jobData, void* additionalPtr, void* bufferRangePatchData, void* ranges, int jobIndex)
{
    struct CompiledJob* job = (struct CompiledJob*)jobData;
    (void)additionalPtr;
    (void)bufferRangePatchData;
    (void)ranges;
    (void)jobIndex;
    if (job->abort != 0)
    {
        AbortFunction abortJob = s_Lookup != NULL ? (AbortFunction)s_Lookup("thrax_abort") : NULL;
        if (abortJob != NULL)
            abortJob("E", "m");
        job->output[1] = 999;
    }
    job->output[0] = 1000 + job->threadIndex;
}

/* The hash may begin with a digit, which a C name cannot: the exported
   name is an alias the assembler makes, quoted. */
__asm__(".globl \"" THRAX_COMPILED_FUNCTION_NAME "\"\n\t"
        ".type \"" THRAX_COMPILED_FUNCTION_NAME "\", @function\n\t"
        ".set \"" THRAX_COMPILED_FUNCTION_NAME "\", CompiledJobExecute\n");
