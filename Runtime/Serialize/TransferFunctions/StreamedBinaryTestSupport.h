#pragma once
// Test support only: a value read back from bytes with the streamed reader
// over a memory cache reader, an object written under given instruction
// flags, bytes as hex text or laid out by hand, and a test class with
// strings, arrays of strings and a hash map (shared by the tests and the
// fuzz target).

#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

namespace StreamedBinaryTestSupport
{
    // What a read past the end of a memory stream logs.
    inline const char kCorruptedMemoryStream[] = "The file 'MemoryStream' is corrupted! Remove it and launch ozmar again!\n[Position out of bounds!]";

    // Reads value from [0, rangeSize) of bytes (all of them by default) and
    // returns the position the read ended at.
    template<class T>
    size_t ReadTypeFromBytes(T& value, dynamic_array<uint8_t>& bytes, size_t rangeSize = SIZE_MAX, TransferInstructionFlags flags = kNoTransferInstructionFlags)
    {
        MemoryCacheReader cache(bytes);
        StreamedBinaryRead read;
        read.Init(flags).InitRead(cache, 0, rangeSize == SIZE_MAX ? bytes.size() : rangeSize);
        SerializeTraits<T>::Transfer(value, read);
        return read.GetCachedReader().End();
    }

    // An engine object as the loader makes one before reading: registered
    // with a fresh identifier and reset, not awoken. The caller destroys it.
    template<class T>
    T* NewUnawokenObject()
    {
        T* object = static_cast<T*>(BaseObjectInternal::NewObject<T>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(object);
        object->Reset();
        return object;
    }

    // An engine object as a value the helpers here transfer, through its
    // serialization entry.
    template<class T>
    struct ObjectAsValue
    {
        T& object;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { object.VirtualRedirectTransfer(transfer); }
    };

    // The object's streamed form through its serialization entry, under the
    // flags (WriteTypeToVector always writes a plain pass).
    template<class T>
    dynamic_array<uint8_t> WriteObjectToBytes(T& object, TransferInstructionFlags flags = kNoTransferInstructionFlags)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter memoryCache(bytes);
        StreamedBinaryWrite writer;
        CachedWriter& cache = writer.Init(flags, BuildTargetSelection(kBuildNoTargetPlatform, 0));
        cache.InitWrite(memoryCache);
        object.VirtualRedirectTransfer(writer);
        cache.CompleteWriting();
        return bytes;
    }

    // Stored bytes laid out by hand from a field table: 32-bit little-endian
    // numbers, strings as their length, bytes and zero padding to 4. A test's
    // builder derives from it to add its own fields and keep the chaining.
    template<class Derived>
    struct LaidOutBytesBase
    {
        Derived& Int(int32_t value)
        {
            uint8_t raw[4];
            memcpy(raw, &value, 4);
            bytes.insert(bytes.end(), raw, raw + 4);
            return static_cast<Derived&>(*this);
        }
        Derived& String(const char* text)
        {
            const size_t length = strlen(text);
            Int(int32_t(length));
            bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(text), reinterpret_cast<const uint8_t*>(text) + length);
            while (bytes.size() % 4 != 0)
                bytes.push_back(0);
            return static_cast<Derived&>(*this);
        }

        dynamic_array<uint8_t> bytes { kMemTempAlloc };
    };

    inline dynamic_array<uint8_t> BytesFromHex(const char* hex)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        unsigned value = 0;
        int digits = 0;
        for (const char* c = hex; *c != 0; ++c)
        {
            int digit = -1;
            if (*c >= '0' && *c <= '9')
                digit = *c - '0';
            else if (*c >= 'A' && *c <= 'F')
                digit = *c - 'A' + 10;
            else if (*c >= 'a' && *c <= 'f')
                digit = *c - 'a' + 10;
            if (digit < 0)
                continue;
            value = value * 16 + static_cast<unsigned>(digit);
            if (++digits == 2)
            {
                bytes.push_back(static_cast<uint8_t>(value));
                value = 0;
                digits = 0;
            }
        }
        return bytes;
    }

    inline std::string HexFromBytes(const dynamic_array<uint8_t>& bytes)
    {
        std::string text;
        char digits[3];
        for (uint8_t byte : bytes)
        {
            snprintf(digits, sizeof(digits), "%02X", byte);
            text += digits;
        }
        return text;
    }

    // The object's streamed form as hex text.
    template<class T>
    std::string WriteObjectAsHex(T& object, TransferInstructionFlags flags = kNoTransferInstructionFlags)
    {
        return HexFromBytes(WriteObjectToBytes(object, flags));
    }

    // Strings, an array of strings, a number array and a string map.
    struct MixedStringsObject
    {
        DECLARE_SERIALIZE(MixedStringsObject)

        MixedStringsObject() : flag(0), number(0) {}

        core::string name;
        uint8_t flag;
        std::vector<core::string> tags;
        dynamic_array<int32_t> numbers;
        core::hash_map<core::string, core::string> properties;
        int32_t number;
    };

    template<class TransferFunction>
    void MixedStringsObject::Transfer(TransferFunction& transfer)
    {
        TRANSFER(name);
        TRANSFER(flag);
        transfer.Align();
        TRANSFER(tags);
        TRANSFER(numbers);
        TRANSFER(properties);
        TRANSFER(number);
    }
}
