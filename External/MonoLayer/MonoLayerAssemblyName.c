/* Assembly names parsed into storage the caller provides. */
#include "MonoLayer.h"
#include "MonoLayerAssemblyName.h"

#include <mono/metadata/assembly.h>
#include <mono/utils/mono-publib.h>

#include <string.h>

/* The runtime's record: name, culture, hash value and public key pointers,
 * the 17-byte key token, hash algorithm, hash length and flags, then five
 * 16-bit version and architecture fields; 80 bytes with its padding. The
 * layout is checked against the runtime's accessors when the layer is built. */
enum
{
    kRuntimeAssemblyNameSize = 80,
};
_Static_assert(sizeof(MonoLayerAssemblyNameRecord) == kRuntimeAssemblyNameSize, "the record holds the runtime's");

/* The runtime parses into a record of its own; its texts move into the
 * caller's record, which mono_assembly_name_free releases. */
MONO_LAYER_EXPORT mono_bool mono_assembly_name_parse(const char* name, MonoAssemblyName* aname)
{
    if (name == NULL || aname == NULL)
        return 0;
    MonoAssemblyName* parsed = mono_assembly_name_new(name);
    if (parsed == NULL)
        return 0;
    memcpy(aname, parsed, kRuntimeAssemblyNameSize);
    mono_free(parsed);
    return 1;
}
