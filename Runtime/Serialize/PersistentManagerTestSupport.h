#pragma once
// Test support only: what the persistent manager's tests and benchmarks
// over real files share: the read thread, and files of objects built from
// the format's tables (version 20, no type trees), game objects and
// transforms among them from their serialized-form tables.

#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"

#include <algorithm>
#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>

// The file cacher under every opened file reads through the read thread.
struct AsyncReadScope
{
    AsyncReadScope() : owns(GetAsyncReadManager() == nullptr) { InitializeAsyncReadManager(); }
    ~AsyncReadScope()
    {
        if (owns)
            CleanupAsyncReadManager();
    }
    bool owns;
};

namespace PersistentManagerTestSupport
{
    const int32_t kGameObjectTypeID = 1;
    const int32_t kTransformTypeID = 4;

    // Each object's data starts at a multiple of 8.
    struct LoadFileBuilder
    {
        struct Entry
        {
            int64_t identifier;
            int32_t typeID;
            std::vector<uint8_t> data;
        };

        std::vector<Entry> objects;

        void AddObject(int64_t identifier, int32_t typeID, const std::vector<uint8_t>& data) { objects.push_back(Entry{ identifier, typeID, data }); }

        // The game object's table: components, layer, name, tag, active.
        void AddGameObject(int64_t identifier, const std::vector<int64_t>& components, const std::string& name, bool active)
        {
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            SerializedFileTestSupport::ByteWriter out(bytes, false);
            out.Put(int32_t(components.size()));
            for (int64_t component : components)
            {
                out.Put(int32_t(0));
                out.Put(component);
            }
            out.Put(uint32_t(0)); // layer
            out.Put(int32_t(name.size()));
            out.Bytes(name.data(), name.size());
            out.Align4From(0);
            out.Put(uint16_t(0)); // tag
            out.Put(uint8_t(active ? 1 : 0));
            AddObject(identifier, kGameObjectTypeID, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }

        // The transform's table: game object, rotation, position (x, 0, 0),
        // scale 1, no children, no father.
        void AddTransform(int64_t identifier, int64_t gameObject, float x)
        {
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            SerializedFileTestSupport::ByteWriter out(bytes, false);
            out.Put(int32_t(0));
            out.Put(gameObject);
            const float values[] = { 0, 0, 0, 1, x, 0, 0, 1, 1, 1 };
            for (float value : values)
            {
                uint32_t bits;
                memcpy(&bits, &value, sizeof(bits));
                out.Put(bits);
            }
            out.Put(int32_t(0)); // no children
            out.Put(int32_t(0));
            out.Put(int64_t(0)); // no father
            AddObject(identifier, kTransformTypeID, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }

        dynamic_array<uint8_t> Build() const
        {
            SerializedFileTestSupport::SerializedFileDesc desc;
            desc.typeTreeFlag = 0;
            desc.versionText = "x\n2"; // what a file without type trees must carry
            std::vector<Entry> sorted = objects;
            std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.identifier < b.identifier; });
            std::vector<int32_t> typeIDs;
            for (const Entry& entry : sorted)
            {
                const std::vector<int32_t>::iterator found = std::find(typeIDs.begin(), typeIDs.end(), entry.typeID);
                SerializedFileTestSupport::ObjectRecordDesc record;
                record.localIdentifier = entry.identifier;
                record.type = int32_t(found - typeIDs.begin());
                if (found == typeIDs.end())
                    typeIDs.push_back(entry.typeID);
                while (desc.objectData.size() % 8 != 0)
                    desc.objectData.push_back(0);
                record.byteStart = uint32_t(desc.objectData.size());
                record.byteSize = uint32_t(entry.data.size());
                desc.objectData.insert(desc.objectData.end(), entry.data.begin(), entry.data.end());
                desc.objects.push_back(record);
            }
            for (int32_t typeID : typeIDs)
            {
                SerializedFileTestSupport::TypeRecordDesc type;
                type.persistentTypeID = typeID;
                desc.types.push_back(type);
            }
            return SerializedFileTestSupport::BuildSerializedFile(desc);
        }
    };
}
