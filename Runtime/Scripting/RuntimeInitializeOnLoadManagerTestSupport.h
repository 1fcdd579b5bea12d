#pragma once
// Test support only: a run-on-load manager that is registered and reset but
// never placed in its slot, and its stored bytes laid out by hand from the
// field tables (shared by the tests and the fuzz target).

#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Scripting/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"

#include <vector>

namespace RuntimeInitializeOnLoadTesting
{
    inline RuntimeInitializeOnLoadManager* NewManager()
    {
        RuntimeInitializeOnLoadManager* manager = static_cast<RuntimeInitializeOnLoadManager*>(
            BaseObjectInternal::NewObject<RuntimeInitializeOnLoadManager>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(manager);
        manager->Reset();
        return manager;
    }

    // Reads with the streamed reader; the position the read ended at.
    inline size_t ReadStreamed(RuntimeInitializeOnLoadManager& manager, dynamic_array<uint8_t>& bytes)
    {
        StreamedBinaryTestSupport::ObjectAsValue<RuntimeInitializeOnLoadManager> of { manager };
        return StreamedBinaryTestSupport::ReadTypeFromBytes(of, bytes);
    }

    struct LaidOutBytes : StreamedBinaryTestSupport::LaidOutBytesBase<LaidOutBytes>
    {
        LaidOutBytes& Strings(const std::vector<const char*>& texts)
        {
            Int(int32_t(texts.size()));
            for (const char* text : texts)
                String(text);
            return *this;
        }
        LaidOutBytes& Ints(const std::vector<int32_t>& values)
        {
            Int(int32_t(values.size()));
            for (int32_t value : values)
                Int(value);
            return *this;
        }
        // The one-byte flag padded to 4.
        LaidOutBytes& Flag(bool value) { return Int(value ? 1 : 0); }
        LaidOutBytes& ClassInfo(int32_t assembly, int32_t nameSpace, const char* name, int32_t methods, int32_t first, bool engine)
        {
            return Int(assembly).Int(nameSpace).String(name).Int(methods).Int(first).Flag(engine);
        }
        LaidOutBytes& ClassMethodInfo(int32_t klass, const char* name, int32_t order) { return Int(klass).String(name).Int(order); }
    };
}
