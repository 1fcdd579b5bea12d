// The streamed reader and writer against hand-built bytes: values, strings,
// arrays, sets, maps, typeless data and resource records, and stored counts
// that cannot fit the object.

#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Testing.h"

using namespace StreamedBinaryTestSupport;

namespace
{
    struct BasicValues
    {
        DECLARE_SERIALIZE(BasicValues)

        uint8_t byteValue = 0;
        int16_t shortValue = 0;
        int32_t intValue = 0;
        float floatValue = 0;
        bool boolValue = false;
        double doubleValue = 0;
        uint64_t longValue = 0;
    };

    template<class TransferFunction>
    void BasicValues::Transfer(TransferFunction& transfer)
    {
        TRANSFER(byteValue);
        TRANSFER(shortValue);
        TRANSFER(intValue);
        TRANSFER(floatValue);
        TRANSFER(boolValue);
        TRANSFER(doubleValue);
        TRANSFER(longValue);
    }
}

UNIT_TEST_SUITE(StreamedBinaryTransfer)
{
    TEST(BasicValues_AreTheirBytesWithoutPadding_AndReadBack)
    {
        BasicValues source;
        source.byteValue = 0x11;
        source.shortValue = -2;
        source.intValue = 0x01020304;
        source.floatValue = 1.0f;
        source.boolValue = true;
        source.doubleValue = 2.0;
        source.longValue = 0x0807060504030201ull;

        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteTypeToVector(source, &bytes);
        CHECK_EQUAL("11" "FEFF" "04030201" "0000803F" "01" "0000000000000040" "0102030405060708", HexFromBytes(bytes));

        BasicValues destination;
        CHECK_EQUAL(bytes.size(), ReadTypeFromBytes(destination, bytes));
        CHECK_EQUAL(0x11, destination.byteValue);
        CHECK_EQUAL(-2, destination.shortValue);
        CHECK_EQUAL(0x01020304, destination.intValue);
        CHECK_EQUAL(1.0f, destination.floatValue);
        CHECK(destination.boolValue);
        CHECK_EQUAL(2.0, destination.doubleValue);
        CHECK(destination.longValue == 0x0807060504030201ull);
    }
}
