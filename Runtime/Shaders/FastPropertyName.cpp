#include "Runtime/Shaders/FastPropertyName.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    struct PropertyNameTable
    {
        explicit PropertyNameTable(const MemLabelId& label)
            : identifiers(label)
        {
        }

        core::hash_map<core::string, int> identifiers;
    };

    RuntimeStatic<PropertyNameTable, true> gPropertyNames(kMemShader, "Shaders", "PropertyNames");
}

namespace Glintwork
{
    void FastPropertyName::Init(const char* name)
    {
        if (name == nullptr)
        {
            index = -1;
            return;
        }
        core::hash_map<core::string, int>& identifiers = gPropertyNames->identifiers;
        const int next = int(identifiers.size());
        index = identifiers.insert(core::string(name), next).first->second;
    }
}
