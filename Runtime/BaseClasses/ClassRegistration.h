#pragma once
// Class registration: each class's static description (names, persistent
// type identifier, size, base, flags, attributes and hooks) handed to the type
// registry, and the start-up list of classes.
//
// A class declares its traits once, beside its definition:
//
//     OZMAR_CLASS_TRAITS(NamedObject, "", "NamedObject", 130, kTypeFlagAbstract)
//
// and is registered by RegisterOzmarClass<NamedObject>("Core") from
// RegisterAllClasses (or, for classes outside the core list such as test
// classes, from a StaticClassRegistration that RegisterAllClasses runs after
// the core list).

#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/BaseClasses/TypeManager.h"

#include <type_traits>

enum TypeFlags : uint32_t
{
    kTypeFlagNone = 0,
    kTypeFlagAbstract = 1,
    kTypeFlagSealed = 2,
    kTypeFlagEditorOnly = 4,
    kTypeFlagStripped = 8,
};

inline TypeFlags operator|(TypeFlags a, TypeFlags b)
{
    return TypeFlags(uint32_t(a) | uint32_t(b));
}

// Specialised for every registered class by the macros below.
template<typename T>
struct OzmarClassTraits;

#define OZMAR_CLASS_TRAITS_WITH_HOOKS(TYPE, NAMESPACE, NAME, PERSISTENT_TYPE_ID, FLAGS, INIT, POST_INIT, CLEANUP) \
    template<>                                                                                                   \
    struct OzmarClassTraits<TYPE>                                                                                \
    {                                                                                                            \
        static const char* Namespace() { return NAMESPACE; }                                                     \
        static const char* Name() { return NAME; }                                                               \
        static const int kPersistentTypeID = PERSISTENT_TYPE_ID;                                                 \
        static const uint32_t kFlags = FLAGS;                                                                    \
        static TypeRegistrationDesc::TypeCallback* InitCallback() { return INIT; }                              \
        static TypeRegistrationDesc::TypeCallback* PostInitCallback() { return POST_INIT; }                     \
        static TypeRegistrationDesc::TypeCallback* CleanupCallback() { return CLEANUP; }                        \
    };

#define OZMAR_CLASS_TRAITS(TYPE, NAMESPACE, NAME, PERSISTENT_TYPE_ID, FLAGS) \
    OZMAR_CLASS_TRAITS_WITH_HOOKS(TYPE, NAMESPACE, NAME, PERSISTENT_TYPE_ID, FLAGS, nullptr, nullptr, nullptr)

namespace detail
{
    template<typename Base>
    inline const RTTI* BaseTypeOf(std::false_type)
    {
        return TypeOf<Base>();
    }

    template<typename Base>
    inline const RTTI* BaseTypeOf(std::true_type)
    {
        return nullptr;
    }

    template<typename T, bool isAbstract>
    inline Ozmar::Type::FactoryFunction* FactoryOf(std::false_type)
    {
        return &ProduceHelper<T, isAbstract>::Produce;
    }

    // Object itself has no factory.
    template<typename T, bool isAbstract>
    inline Ozmar::Type::FactoryFunction* FactoryOf(std::true_type)
    {
        return nullptr;
    }
}

// The class's one description, filled and registered with the global
// registry, with the class's factory.
template<typename T>
void RegisterOzmarClass(const char* module)
{
    typedef OzmarClassTraits<T> Traits;
    static TypeRegistrationDesc desc;
    desc = TypeRegistrationDesc();
    desc.init.base = detail::BaseTypeOf<typename T::Super>(typename std::is_void<typename T::Super>::type());
    desc.init.className = Traits::Name();
    desc.init.classNamespace = Traits::Namespace();
    desc.init.module = module;
    desc.init.persistentTypeID = Traits::kPersistentTypeID;
    desc.init.size = int32_t(sizeof(T));
    desc.init.isAbstract = (Traits::kFlags & kTypeFlagAbstract) != 0;
    desc.init.factory = detail::FactoryOf<T, (Traits::kFlags & kTypeFlagAbstract) != 0>(typename std::is_void<typename T::Super>::type());
    desc.init.isSealed = (Traits::kFlags & kTypeFlagSealed) != 0;
    desc.init.isEditorOnly = (Traits::kFlags & kTypeFlagEditorOnly) != 0;
    desc.init.isStripped = (Traits::kFlags & kTypeFlagStripped) != 0;
    desc.init.attributes = RegisterAttributes<T>(desc.init.attributeCount);
    desc.type = &TypeContainer<T>::rtti;
    desc.initCallback = Traits::InitCallback();
    desc.postInitCallback = Traits::PostInitCallback();
    desc.cleanupCallback = Traits::CleanupCallback();
    GlobalRegisterType(desc);
}

// Classes registered after the core list, in order of static construction
// (within one source file: definition order). For classes that live outside
// the core runtime's list, such as the test build's classes.
class StaticClassRegistration
{
public:
    typedef void RegisterFunction();
    explicit StaticClassRegistration(RegisterFunction* function);

    static void RegisterAll();

private:
    RegisterFunction* m_Function;
    StaticClassRegistration* m_Next;
};

// The 12 non-object types scripts and serialization name.
void RegisterBuiltinTypes();
// The registered type of a message argument that is a managed object. The
// runtime's MonoObject is a typedef of another struct, whose TypeOf is a
// record that is never registered.
const Ozmar::Type* ManagedObjectArgumentType();
// RegisterBuiltinTypes, then the core classes, then the static registrations,
// then the modules' classes through the module manager's one load.
void RegisterAllClasses();

// The class steps of start-up, in their order: every class registered and
// numbered, the messages numbered, the class initialisers run (they register
// their message handlers), the handler tables resolved. The clean-up undoes
// the handler tables and the classes.
void InitializeAllClassesAndMessages();
void CleanupAllClassesAndMessages();
