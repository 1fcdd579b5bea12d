#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadConverters.h"

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/Word.h"

#include <map>
#include <utility>

namespace
{
    typedef std::pair<const char*, const char*> ConverterKey;

    struct ConverterKeyLess
    {
        bool operator()(const ConverterKey& a, const ConverterKey& b) const
        {
            const int byStored = StrCmp(a.first, b.first);
            if (byStored != 0)
                return byStored < 0;
            return StrCmp(a.second, b.second) < 0;
        }
    };

    typedef std::map<ConverterKey, FieldConverterFunction*, ConverterKeyLess,
        stl_allocator<std::pair<const ConverterKey, FieldConverterFunction*>, kMemSerializationId> > ConverterTable;

    // A runtime static: built on first registration, destroyed at run-time
    // clean-up; read without a lock once start-up is done.
    ConverterTable* gConverterTable = nullptr;
    alignas(ConverterTable) unsigned char gConverterTableStorage[sizeof(ConverterTable)];
    bool gStdConvertersRegistered = false;

    ConverterTable& GetConverterTable()
    {
        if (gConverterTable == nullptr)
            gConverterTable = new (gConverterTableStorage) ConverterTable();
        return *gConverterTable;
    }

    void DestroyConverterTable(void*)
    {
        ClearPersistentTypeIDRemaps();
        if (gConverterTable == nullptr)
            return;
        gConverterTable->~ConverterTable();
        gConverterTable = nullptr;
        gStdConvertersRegistered = false;
    }

    RegisterRuntimeInitializeAndCleanup s_ConverterTableCallbacks(nullptr, &DestroyConverterTable, 0);

    typedef core::hash_map<int, int> PersistentTypeIDRemaps;
    PersistentTypeIDRemaps* gPersistentTypeIDRemaps = nullptr;

    template<class Stored, class Current>
    bool StdTemplateConversionFunction(void* destination, SafeBinaryRead& reader)
    {
        Stored stored;
        reader.TransferBasicData(stored);
        *static_cast<Current*>(destination) = static_cast<Current>(stored);
        return true;
    }

    template<class Stored>
    bool ConvertIntegerToTypePtr(void* destination, SafeBinaryRead& reader)
    {
        Stored stored;
        reader.TransferBasicData(stored);
        const Ozmar::Type** result = static_cast<const Ozmar::Type**>(destination);
        if (stored == static_cast<Stored>(-1))
        {
            *result = nullptr;
            return true;
        }
        const int persistentTypeID = static_cast<int>(stored);
        const Ozmar::Type* type = Ozmar::Type::FindTypeByPersistentTypeID(persistentTypeID);
        *result = type != nullptr ? type : Ozmar::Type::GetDeserializationStubForPersistentTypeID(persistentTypeID);
        return true;
    }

    template<class Stored>
    void RegisterFromStored(const char* storedName)
    {
        SafeBinaryRead::RegisterConverter(storedName, "UInt64", &StdTemplateConversionFunction<Stored, uint64_t>);
        SafeBinaryRead::RegisterConverter(storedName, "SInt64", &StdTemplateConversionFunction<Stored, int64_t>);
        SafeBinaryRead::RegisterConverter(storedName, "int", &StdTemplateConversionFunction<Stored, int32_t>);
        SafeBinaryRead::RegisterConverter(storedName, "unsigned int", &StdTemplateConversionFunction<Stored, uint32_t>);
        SafeBinaryRead::RegisterConverter(storedName, "UInt16", &StdTemplateConversionFunction<Stored, uint16_t>);
        SafeBinaryRead::RegisterConverter(storedName, "SInt16", &StdTemplateConversionFunction<Stored, int16_t>);
        SafeBinaryRead::RegisterConverter(storedName, "UInt8", &StdTemplateConversionFunction<Stored, uint8_t>);
        SafeBinaryRead::RegisterConverter(storedName, "SInt8", &StdTemplateConversionFunction<Stored, int8_t>);
        SafeBinaryRead::RegisterConverter(storedName, "bool", &StdTemplateConversionFunction<Stored, bool>);
    }
}

void SafeBinaryRead::RegisterConverter(const char* storedType, const char* currentType, ConversionFunction* converter)
{
    GetConverterTable()[ConverterKey(storedType, currentType)] = converter;
}

size_t SafeBinaryRead::GetConverterCount()
{
    return gConverterTable == nullptr ? 0 : gConverterTable->size();
}

void SafeBinaryRead::CleanupConverterTable()
{
    if (gConverterTable != nullptr)
        gConverterTable->clear();
}

FieldConverterFunction* FindConverter(const char* storedType, const char* currentType)
{
    if (storedType == nullptr || currentType == nullptr)
        return nullptr;
    if (gConverterTable == nullptr)
        return nullptr;
    ConverterTable::const_iterator found = gConverterTable->find(ConverterKey(storedType, currentType));
    return found == gConverterTable->end() ? nullptr : found->second;
}

void InitializeStdConverters()
{
    if (gStdConvertersRegistered)
        return;
    gStdConvertersRegistered = true;

    RegisterFromStored<uint64_t>("UInt64");
    RegisterFromStored<int32_t>("int");
    RegisterFromStored<uint32_t>("unsigned int");
    RegisterFromStored<uint16_t>("UInt16");
    RegisterFromStored<int16_t>("SInt16");
    RegisterFromStored<uint8_t>("UInt8");
    RegisterFromStored<int8_t>("SInt8");
    // A stored bool is its byte: any non-zero byte is true.
    RegisterFromStored<uint8_t>("bool");

    SafeBinaryRead::RegisterConverter("float", "double", &StdTemplateConversionFunction<float, double>);
    SafeBinaryRead::RegisterConverter("double", "float", &StdTemplateConversionFunction<double, float>);
    SafeBinaryRead::RegisterConverter("int", "float", &StdTemplateConversionFunction<int32_t, float>);

    SafeBinaryRead::RegisterConverter("SInt16", "Type*", &ConvertIntegerToTypePtr<int16_t>);
    SafeBinaryRead::RegisterConverter("UInt16", "Type*", &ConvertIntegerToTypePtr<uint16_t>);
    SafeBinaryRead::RegisterConverter("int", "Type*", &ConvertIntegerToTypePtr<int32_t>);
    SafeBinaryRead::RegisterConverter("unsigned int", "Type*", &ConvertIntegerToTypePtr<uint32_t>);
}

void CleanupStdConverters()
{
    SafeBinaryRead::CleanupConverterTable();
    gStdConvertersRegistered = false;
}

int RemapPersistentTypeIDToNewPersistentTypeID(int persistentTypeID)
{
    if (persistentTypeID < 0)
        return -1;
    if (gPersistentTypeIDRemaps == nullptr)
        return persistentTypeID;
    PersistentTypeIDRemaps::const_iterator found = gPersistentTypeIDRemaps->find(persistentTypeID);
    return found == gPersistentTypeIDRemaps->end() ? persistentTypeID : found->second;
}

void AddPersistentTypeIDRemap(int oldPersistentTypeID, int newPersistentTypeID)
{
    if (gPersistentTypeIDRemaps == nullptr)
        gPersistentTypeIDRemaps = OZMAR_NEW(PersistentTypeIDRemaps, kMemSerialization)(kMemSerialization);
    (*gPersistentTypeIDRemaps)[oldPersistentTypeID] = newPersistentTypeID;
}

void ClearPersistentTypeIDRemaps()
{
    OZMAR_DELETE(gPersistentTypeIDRemaps, kMemSerialization);
}
