#include "Runtime/Misc/ComponentRequirement.h"

#include "Generated/ModuleTables.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Modules/ModuleSpec.h"
#include "Runtime/Utilities/RuntimeStatic.h"

#include <algorithm>

namespace
{
    struct ComponentRequirementTables
    {
        explicit ComponentRequirementTables(MemLabelId label)
            : required(label)
            , conflicting(label)
            , multipleInclusion(label)
            , initialized(false)
        {
        }

        // Indexed by runtime type index, grown on first use of an index.
        dynamic_array<ComponentTypeSet> required;
        dynamic_array<ComponentTypeSet> conflicting;
        ComponentTypeSet multipleInclusion;
        bool initialized;
    };

    RuntimeStatic<ComponentRequirementTables, true> gTables(kMemResource, "ComponentRequirements", "Tables");

    // The fixed conflict list by class name: a class this build lacks is
    // not found and its pairs are skipped. Each row: a type, then the types
    // it conflicts with, ending in null.
    const char* const kConflictRows[][6] = {
        { "MeshFilter", "TextMesh", "SpriteRenderer", "TilemapRenderer", nullptr },
        { "TextMesh", "MeshFilter", nullptr },
        { "MeshRenderer", "SpriteRenderer", "TilemapRenderer", nullptr },
        { "SpriteRenderer", "MeshFilter", "MeshRenderer", "TilemapRenderer", nullptr },
        { "Rigidbody", "Rigidbody2D", "Collider2D", "Joint2D", nullptr },
        { "Collider", "Rigidbody2D", "Collider2D", "Joint2D", nullptr },
        { "Joint", "Rigidbody2D", "Collider2D", "Joint2D", nullptr },
        { "ConstantForce", "Rigidbody2D", "Collider2D", "Joint2D", nullptr },
        { "Rigidbody2D", "Rigidbody", "Collider", "Joint", "ConstantForce", nullptr },
        { "Collider2D", "Rigidbody", "Collider", "Joint", "ConstantForce", nullptr },
        { "Joint2D", "Rigidbody", "Collider", "Joint", "ConstantForce", nullptr },
        { "PhysicsUpdateBehaviour2D", "Rigidbody", "Collider", "Joint", nullptr },
        { "Effector2D", "Rigidbody", "Collider", "Effector2D", nullptr },
        { "TilemapRenderer", "MeshFilter", "MeshRenderer", "SpriteRenderer", nullptr },
    };

    const char* const kMultipleInclusionClasses[] = {
        "SpringJoint2D", "DistanceJoint2D", "FixedJoint2D", "FrictionJoint2D", "HingeJoint2D", "RelativeJoint2D",
        "TargetJoint2D", "SliderJoint2D", "WheelJoint2D", "ConstantForce2D", "HingeJoint", "FixedJoint",
        "CharacterJoint", "ConfigurableJoint", "SpringJoint", "AudioSource", "VideoPlayer", "OffMeshLink", "Skybox",
        "MonoBehaviour", "NetworkView", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
        "CircleCollider2D", "BoxCollider2D", "EdgeCollider2D", "PolygonCollider2D", "CapsuleCollider2D",
    };

    bool IsBuilt(const Ozmar::Type* type)
    {
        return type != nullptr && type->GetRuntimeTypeIndex() != Ozmar::Type::DefaultTypeIndex;
    }

    bool ByTypeIndex(const Ozmar::Type* a, const Ozmar::Type* b)
    {
        return a->GetRuntimeTypeIndex() < b->GetRuntimeTypeIndex();
    }

    void InsertSorted(ComponentTypeSet& set, const Ozmar::Type* type)
    {
        const Ozmar::Type** position = std::lower_bound(set.begin(), set.end(), type, &ByTypeIndex);
        if (position != set.end() && *position == type)
            return;
        set.insert(position, type);
    }

    ComponentTypeSet& SetAt(dynamic_array<ComponentTypeSet>& table, uint32_t typeIndex)
    {
        if (typeIndex >= table.size())
            table.resize_initialized(typeIndex + 1);
        return table[typeIndex];
    }

    // Added to the type and every type derived from it.
    void AddToSubtree(dynamic_array<ComponentTypeSet>& table, const Ozmar::Type* type, const Ozmar::Type* member)
    {
        const uint32_t first = type->GetRuntimeTypeIndex();
        const uint32_t last = first + type->GetDescendantCount();
        for (uint32_t index = first; index < last; ++index)
            InsertSorted(SetAt(table, index), member);
    }

    // A type no pair mentioned answers the shared empty set.
    const ComponentTypeSet& Lookup(const dynamic_array<ComponentTypeSet>& table, const Ozmar::Type* type)
    {
        static const ComponentTypeSet kEmpty(kMemResource);
        if (!IsBuilt(type) || type->GetRuntimeTypeIndex() >= table.size())
            return kEmpty;
        return table[type->GetRuntimeTypeIndex()];
    }
}

void InitComponentRequirementsForModuleSpec(const ModuleSpec& spec)
{
    for (uint64_t i = 0; spec.entries != nullptr && i < spec.count; ++i)
    {
        const RequireComponentSpec& pair = spec.entries[i];
        if (IsBuilt(pair.component) && IsBuilt(pair.required))
            AddToSubtree(gTables->required, pair.component, pair.required);
    }
}

void AddConflictingClassIMPL(const Ozmar::Type* type, const Ozmar::Type* conflicting)
{
    if (IsBuilt(type) && IsBuilt(conflicting))
        AddToSubtree(gTables->conflicting, type, conflicting);
}

void AddAllowsMultipleInclusionIMPL(const Ozmar::Type* type)
{
    if (IsBuilt(type))
        InsertSorted(gTables->multipleInclusion, type);
}

void InitComponentRequirements()
{
    ComponentRequirementTables& tables = *gTables;
    if (tables.initialized)
        return;
    tables.initialized = true;
    tables.required.clear_dealloc();
    tables.conflicting.clear_dealloc();
    tables.multipleInclusion.clear_dealloc();

    InitComponentRequirementsForModuleSpec(*GetCoreModuleSpec());
    for (const ModuleSpec* spec : ModuleManager::Get().GetModuleSpecs())
    {
        if (spec != nullptr)
            InitComponentRequirementsForModuleSpec(*spec);
    }

    for (const auto& row : kConflictRows)
    {
        const Ozmar::Type* type = Ozmar::Type::FindTypeByName(row[0]);
        for (size_t i = 1; row[i] != nullptr; ++i)
            AddConflictingClassIMPL(type, Ozmar::Type::FindTypeByName(row[i]));
    }
    for (const char* name : kMultipleInclusionClasses)
        AddAllowsMultipleInclusionIMPL(Ozmar::Type::FindTypeByName(name));
}

void CleanupComponentRequirements()
{
    ComponentRequirementTables& tables = *gTables;
    tables.required.clear_dealloc();
    tables.conflicting.clear_dealloc();
    tables.multipleInclusion.clear_dealloc();
    tables.initialized = false;
}

const ComponentTypeSet& FindRequiredComponentsForComponent(const Ozmar::Type* type)
{
    InitComponentRequirements();
    return Lookup(gTables->required, type);
}

const ComponentTypeSet& FindConflictingComponents(const Ozmar::Type* type)
{
    InitComponentRequirements();
    return Lookup(gTables->conflicting, type);
}

bool DoesComponentAllowMultipleInclusion(const Ozmar::Type* type)
{
    InitComponentRequirements();
    const ComponentTypeSet& set = gTables->multipleInclusion;
    return IsBuilt(type) && std::binary_search(set.begin(), set.end(), type, &ByTypeIndex);
}
