#pragma once
// The native-object part of a memory snapshot: one record per loaded engine
// object (instance identifier, persistent type identifier, hide flags,
// whether it belongs to a file), the references between them as pairs of
// record indices, and the named categories of roots (managers, scene
// objects, ...) as lists of record indices. The writer receives all of it
// from the unused-asset machinery's reference walk; the snapshot stream
// writes the section out. Main thread.

#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

#include <string>
#include <vector>

namespace MemorySnapshotProcess
{
    struct NativeObjectsSection
    {
        struct Category
        {
            std::string name;
            std::vector<uint32_t> indices;
        };

        explicit NativeObjectsSection(MemLabelId label);

        void Clear();

        dynamic_array<int32_t> instanceIDs;
        dynamic_array<int32_t> persistentTypeIDs;
        dynamic_array<uint32_t> hideFlags;
        dynamic_array<uint8_t> isPersistent;
        // Connection i goes from record connectionFrom[i] to connectionTo[i].
        dynamic_array<uint32_t> connectionFrom;
        dynamic_array<uint32_t> connectionTo;
        std::vector<Category> categories;
    };

    // Fills a section from the reports, refusing (and so stopping the walk)
    // a report beyond the announced counts or with an index outside the
    // announced objects.
    class NativeObjectWriterNew : public ObjectReferencesInfo
    {
    public:
        NativeObjectWriterNew(MemLabelId label, NativeObjectsSection& section);

        bool reportSize(uint32_t objectCount, uint32_t categoryCount) override;
        bool reportObjectReferences(const ObjectRefInfo& info) override;
        bool reportAdditionalCategory(const AdditionalCategoryInfo& info) override;

        // Empties the section and walks the objects with the flags of
        // ObjectReferencesInfo::Calculate; true when the section is
        // complete (every announced object and category arrived).
        bool Write(unsigned flags);

    private:
        NativeObjectsSection& m_Section;
        uint32_t m_ObjectCount;
        uint32_t m_CategoryCount;
    };
}
