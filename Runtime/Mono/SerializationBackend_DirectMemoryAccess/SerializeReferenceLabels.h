#pragma once
// The names and type names of managed references and of their registry in
// the stored forms: the reference node, its identifier, the collection
// element, the registry, its entries and their type records, and the class
// identity that closes the registry's class list.

namespace SerializeReferenceLabels
{
    inline constexpr const char* kManagedReferenceLabel = "managedReference";
    inline constexpr const char* kReferencedObjectIdLabel = "id";
    inline constexpr const char* kManagedRefArrayItemLabel = "reference";
    inline constexpr const char* kRegistryLabel = "references";
    inline constexpr const char* kRegistryTypeLabel = "ManagedReferencesRegistry";
    inline constexpr const char* kReferencedObjectTypeLabel = "ReferencedObject";
    inline constexpr const char* kFakeNodeNameLabel = "xxxxxxxx";
    inline constexpr const char* kRegistryEndLabel = "EndOfObjectListMarker";
    inline constexpr const char* kReferencedTypeLabel = "type";
    inline constexpr const char* kReferencedTypeTypeLabel = "ReferencedManagedType";
    inline constexpr const char* kClassNameLabel = "class";
    inline constexpr const char* kNameSpaceLabel = "ns";
    inline constexpr const char* kAssemblyLabel = "asm";
    inline constexpr const char* kReferencedObjDataLabel = "data";
    inline constexpr const char* kEndOfTypeListKlassName = "Terminus";
    inline constexpr const char* kEndOfTypeListNameSpace = "OzmarEngine.DMAT";
    inline constexpr const char* kEndOfTypeListAssembly = "FAKE_ASM";

    // Type names without a label of their own.
    inline constexpr const char* kReferencedObjectDataTypeLabel = "ReferencedObjectData";
    inline constexpr const char* kManagedRefArrayItemTypeLabel = "ManagedRefArrayItem";
}
