// Path names of the player's persistent manager, its start-up with the
// standard converters, and the remap table built from legacy type
// attributes.

#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/SerializedFileManager.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConverters.h"
#include "Runtime/Testing/Testing.h"

namespace PathNameTestTypes
{
    // Took over the deprecated classes 1001 and 1002.
    class Successor : public Object
    {
        DECLARE_OBJECT_CLASS(Successor, Object)
    public:
        Successor(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    };

    // Files name it 990443; a second attribute of the kind is not read.
    class Renamed : public Object
    {
        DECLARE_OBJECT_CLASS(Renamed, Object)
    public:
        Renamed(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    };

    // Carries the attribute without a value.
    class Unremapped : public Object
    {
        DECLARE_OBJECT_CLASS(Unremapped, Object)
    public:
        Unremapped(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    };
}

OZMAR_CLASS_TRAITS(PathNameTestTypes::Successor, "PathNameTestTypes", "Successor", 990440, kTypeFlagNone)
OZMAR_CLASS_TRAITS(PathNameTestTypes::Renamed, "PathNameTestTypes", "Renamed", 990441, kTypeFlagNone)
OZMAR_CLASS_TRAITS(PathNameTestTypes::Unremapped, "PathNameTestTypes", "Unremapped", 990442, kTypeFlagNone)

template<>
const ConstVariantRef* RegisterAttributes<PathNameTestTypes::Successor>(size_t& count)
{
    static const int32_t identifiers[] = { 1001, 1002 };
    static const LegacyPersistentTypeIDAttribute legacy(identifiers, 2);
    static const ConstVariantRef attributes[] = { ConstVariantRef(legacy) };
    count = 1;
    return attributes;
}

template<>
const ConstVariantRef* RegisterAttributes<PathNameTestTypes::Renamed>(size_t& count)
{
    static const RuntimeRemapFromPersistentTypeIDAttribute first(990443);
    static const RuntimeRemapFromPersistentTypeIDAttribute second(990444);
    static const ConstVariantRef attributes[] = { ConstVariantRef(first), ConstVariantRef(second) };
    count = 2;
    return attributes;
}

template<>
const ConstVariantRef* RegisterAttributes<PathNameTestTypes::Unremapped>(size_t& count)
{
    static const RuntimeRemapFromPersistentTypeIDAttribute none;
    static const ConstVariantRef attributes[] = { ConstVariantRef(none) };
    count = 1;
    return attributes;
}

namespace
{
    void RegisterPathNameTestTypes()
    {
        RegisterOzmarClass<PathNameTestTypes::Successor>("Core");
        RegisterOzmarClass<PathNameTestTypes::Renamed>("Core");
        RegisterOzmarClass<PathNameTestTypes::Unremapped>("Core");
    }

    StaticClassRegistration gPathNameTestTypes(&RegisterPathNameTestTypes);
}

UNIT_TEST_SUITE(PathNamePersistentManager)
{
    TEST(MixedCasePath_FoundInAnotherCase_GivesItsIndex_AndItsFirstSpelling)
    {
        PathNamePersistentManager manager(kMemManager);
        CHECK_EQUAL(0, manager.InsertPathNameInternal("Assets/Level0.Scene", true));
        CHECK_EQUAL(1, manager.InsertPathNameInternal("other", true));
        CHECK_EQUAL(0, manager.InsertPathNameInternal("assets/LEVEL0.scene", false));
        CHECK_EQUAL(0, manager.InsertPathNameInternal("ASSETS/level0.SCENE", true));
        CHECK_EQUAL("Assets/Level0.Scene", manager.PathIDToPathNameInternal(0));
        CHECK_EQUAL(2, manager.GetStreamCount());
    }

    TEST(UnknownPath_WithoutCreate_GivesMinusOne_AndAddsNothing)
    {
        PathNamePersistentManager manager(kMemManager);
        CHECK_EQUAL(-1, manager.InsertPathNameInternal("missing", false));
        CHECK_EQUAL(0, manager.GetStreamCount());
        CHECK_EQUAL(0, manager.InsertPathNameInternal("missing", true));
        CHECK_EQUAL(1, manager.GetStreamCount());
        CHECK_EQUAL("", manager.PathIDToPathNameInternal(1));
        CHECK_EQUAL("", manager.PathIDToPathNameInternal(-1));
    }

    TEST(NonAsciiLetters_AreNotFolded)
    {
        PathNamePersistentManager manager(kMemManager);
        // U+00C4 and U+00E4 in UTF-8, and a Latin-1 byte pair.
        CHECK_EQUAL(0, manager.InsertPathNameInternal("data/\xC3\x84pfel", true));
        CHECK_EQUAL(1, manager.InsertPathNameInternal("data/\xC3\xA4pfel", true));
        CHECK_EQUAL(2, manager.InsertPathNameInternal("\xC0", true));
        CHECK_EQUAL(3, manager.InsertPathNameInternal("\xE0", true));
        CHECK_EQUAL(0, manager.InsertPathNameInternal("DATA/\xC3\x84PFEL", false));
        CHECK_EQUAL(1, manager.InsertPathNameInternal("DATA/\xC3\xA4PFEL", false));
        CHECK_EQUAL(4, manager.GetStreamCount());
    }

    TEST(StartUp_InstalledThePathNameManager_AndTheStandardConverters)
    {
        CHECK(GetPersistentManagerPtr() != nullptr);
        CHECK(dynamic_cast<PathNamePersistentManager*>(GetPersistentManagerPtr()) != nullptr);
        CHECK(GetIPersistentManager() == GetPersistentManagerPtr());
        CHECK_EQUAL(79u, SafeBinaryRead::GetConverterCount());
        InitializeStdConverters();
        CHECK_EQUAL(79u, SafeBinaryRead::GetConverterCount());
    }

    TEST(RemapTable_MapsLegacyAndRemappedIdentifiers_ToTheirClasses)
    {
        // Other suites empty the table; build it again as start-up does.
        SerializedFileManager::Cleanup();
        CHECK_EQUAL(1001, RemapPersistentTypeIDToNewPersistentTypeID(1001));
        SerializedFileManager::Initialize();
        CHECK_EQUAL(990440, RemapPersistentTypeIDToNewPersistentTypeID(1001));
        CHECK_EQUAL(990440, RemapPersistentTypeIDToNewPersistentTypeID(1002));
        CHECK_EQUAL(990441, RemapPersistentTypeIDToNewPersistentTypeID(990443));
        CHECK_EQUAL(990444, RemapPersistentTypeIDToNewPersistentTypeID(990444));
        CHECK_EQUAL(990442, RemapPersistentTypeIDToNewPersistentTypeID(990442));
        CHECK_EQUAL(1003, RemapPersistentTypeIDToNewPersistentTypeID(1003));
    }
}
