/* The runtime layer's checks against the real runtime, in a process of its
 * own (the runtime starts once per process):
 *   MonoLayerSelfTest layout <fixture.dll>
 *     the runtime records the layer reads directly (the parameter-attribute
 *     word of a type, the assembly-name record) against the runtime's own
 *     accessors; the build fails when they disagree.
 *   MonoLayerSelfTest worker-exception <fixture.dll> <config folder> [legacy]
 *     runs a managed thread whose exception nobody catches; prints
 *     "survived" when the process lives on. */
#include "../MonoLayerAssemblyName.h"

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/object.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

/* The layer's entry points this program checks; not in the public headers. */
uint32_t mono_type_get_attrs(MonoType* type);
void mono_ozmar_domain_set_config(MonoDomain* domain, const char* baseDir, const char* configFileName);
void mono_runtime_unhandled_exception_policy_set(int policy);
mono_bool mono_assembly_name_parse(const char* name, MonoAssemblyName* aname);

enum
{
    kParameterAttributeOut = 0x2,
};

static MonoImage* StartRuntime(const char* fixture)
{
    mono_set_dirs("/usr/lib", "/etc");
    mono_config_parse(NULL);
    MonoDomain* domain = mono_jit_init_version("Ozmar Layer Self Test", "v4.0.30319");
    if (domain == NULL)
        return NULL;
    MonoAssembly* assembly = mono_domain_assembly_open(domain, fixture);
    return assembly != NULL ? mono_assembly_get_image(assembly) : NULL;
}

static int CheckParameterAttributes(MonoImage* image)
{
    MonoClass* klass = mono_class_from_name(image, "MonoLayerSelfTest", "Parameters");
    MonoMethod* method = klass != NULL ? mono_class_get_method_from_name(klass, "Mixed", 3) : NULL;
    MonoMethodSignature* signature = method != NULL ? mono_method_signature(method) : NULL;
    if (signature == NULL)
    {
        fprintf(stderr, "layout: the fixture method Parameters.Mixed is missing\n");
        return 0;
    }
    static const int kExpectedOut[] = {1, 0, 0};
    int failures = 0;
    void* iterator = NULL;
    int index = 0;
    for (MonoType* type; (type = mono_signature_get_params(signature, &iterator)) != NULL && index < 3; ++index)
    {
        int stockOut = mono_signature_param_is_out(signature, index) != 0;
        int layerOut = (mono_type_get_attrs(type) & kParameterAttributeOut) != 0;
        if (stockOut != layerOut || stockOut != kExpectedOut[index])
        {
            fprintf(stderr, "layout: parameter %d: out is %d by the runtime, %d by the layer's attribute word, %d expected\n",
                index, stockOut, layerOut, kExpectedOut[index]);
            ++failures;
        }
    }
    if (index != 3)
    {
        fprintf(stderr, "layout: Parameters.Mixed has %d parameters, 3 expected\n", index);
        ++failures;
    }
    return failures == 0;
}

static int CheckAssemblyNameRecord(void)
{
    static const char kName[] = "Layer.Check, Version=1.2.3.4, Culture=neutral, PublicKeyToken=0123456789abcdef";
    MonoLayerAssemblyNameRecord record;
    memset(&record, 0xA5, sizeof(record));
    MonoAssemblyName* parsed = (MonoAssemblyName*)&record;
    MonoAssemblyName* stock = mono_assembly_name_new(kName);
    if (stock == NULL || !mono_assembly_name_parse(kName, parsed))
    {
        fprintf(stderr, "layout: the assembly name did not parse\n");
        return 0;
    }
    uint16_t stockVersion[4];
    uint16_t parsedVersion[4];
    stockVersion[0] = mono_assembly_name_get_version(stock, &stockVersion[1], &stockVersion[2], &stockVersion[3]);
    parsedVersion[0] = mono_assembly_name_get_version(parsed, &parsedVersion[1], &parsedVersion[2], &parsedVersion[3]);
    int same = strcmp(mono_assembly_name_get_name(stock), mono_assembly_name_get_name(parsed)) == 0
        && strcmp(mono_assembly_name_get_culture(stock), mono_assembly_name_get_culture(parsed)) == 0
        && memcmp(mono_assembly_name_get_pubkeytoken(stock), mono_assembly_name_get_pubkeytoken(parsed), 16) == 0
        && memcmp(stockVersion, parsedVersion, sizeof(stockVersion)) == 0
        && parsedVersion[0] == 1 && parsedVersion[3] == 4
        && mono_assembly_names_equal(stock, parsed);
    if (!same)
        fprintf(stderr, "layout: the layer's assembly-name record reads back differently from the runtime's\n");
    mono_assembly_name_free(parsed);
    mono_assembly_name_free(stock);
    mono_free(stock);
    return same;
}

static int RunWorkerException(MonoImage* image, const char* configFolder, int legacy)
{
    char configFile[4096];
    if (snprintf(configFile, sizeof(configFile), "%s/MonoLayerSelfTest.exe.config", configFolder) >= (int)sizeof(configFile))
        return 2;
    mono_ozmar_domain_set_config(mono_get_root_domain(), configFolder, configFile);
    if (legacy)
        mono_runtime_unhandled_exception_policy_set(0);
    MonoClass* klass = mono_class_from_name(image, "MonoLayerSelfTest", "WorkerThread");
    MonoMethod* method = klass != NULL ? mono_class_get_method_from_name(klass, "ThrowUncaught", 0) : NULL;
    if (method == NULL)
        return 2;
    MonoObject* exception = NULL;
    mono_runtime_invoke(method, NULL, NULL, &exception);
    printf("survived\n");
    fflush(stdout);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        fprintf(stderr, "usage: %s layout <fixture.dll> | worker-exception <fixture.dll> <config folder> [legacy]\n", argv[0]);
        return 2;
    }
    MonoImage* image = StartRuntime(argv[2]);
    if (image == NULL)
    {
        fprintf(stderr, "%s: the runtime did not start with %s\n", argv[0], argv[2]);
        return 2;
    }
    int status = 2;
    if (strcmp(argv[1], "layout") == 0)
        status = CheckParameterAttributes(image) & CheckAssemblyNameRecord() ? 0 : 1;
    else if (strcmp(argv[1], "worker-exception") == 0 && argc >= 4)
        status = RunWorkerException(image, argv[3], argc >= 5 && strcmp(argv[4], "legacy") == 0);
    /* The runtime's own clean-up is not what is checked here. */
    fflush(stdout);
    fflush(stderr);
    _exit(status);
}
