#include "Runtime/Testing/Testing.h"

#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Testing/SerializationTestFixture.h"

#include <type_traits>

UNIT_TEST_SUITE(Serialization)
{
    struct NestedDidReadProperty
    {
        NestedDidReadProperty(bool expectRead, bool readMissing) : m_ExpectRead(expectRead), m_ReadMissing(readMissing) {}

        static const char* GetTypeString() { return "NestedDidReadProperty"; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            int a = 10;
            transfer.Transfer(a, "a");
            if constexpr (std::is_same<TransferFunction, SafeBinaryRead>::value)
            {
                CHECK_EQUAL(m_ExpectRead, transfer.DidReadLastProperty());
                if (!m_ExpectRead)
                    CHECK_EQUAL(10, a);
                if (m_ReadMissing)
                {
                    int b = 5;
                    transfer.Transfer(b, "b");
                    CHECK(!transfer.DidReadLastProperty());
                    CHECK_EQUAL(5, b);
                }
            }
        }

        bool m_ExpectRead;
        bool m_ReadMissing;
    };

    struct DidReadExistingPropertyTest
    {
        static const char* GetTypeString() { return "DidReadExistingPropertyTest"; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            if constexpr (std::is_same<TransferFunction, SafeBinaryRead>::value)
                TransferReading(transfer);
            else
                TransferWriting(transfer);
        }

        template<class TransferFunction>
        void TransferWriting(TransferFunction& transfer)
        {
            float floatProperty = 0.0f;
            transfer.Transfer(floatProperty, "m_FloatProperty");
            NestedDidReadProperty nested1(true, false);
            transfer.Transfer(nested1, "nested1");
            NestedDidReadProperty nested2(true, true);
            transfer.Transfer(nested2, "nested2");
        }

        void TransferReading(SafeBinaryRead& transfer)
        {
            float floatProperty = 0.0f;
            transfer.Transfer(floatProperty, "m_FloatProperty");
            CHECK(transfer.DidReadLastProperty());

            int missing = 5;
            transfer.Transfer(missing, "m_FloatPropertyMissing");
            CHECK(!transfer.DidReadLastProperty());
            CHECK_EQUAL(5, missing);

            NestedDidReadProperty nested1(true, false);
            transfer.Transfer(nested1, "nested1");
            CHECK(transfer.DidReadLastProperty());

            NestedDidReadProperty nested2(true, true);
            transfer.Transfer(nested2, "nested2");
            CHECK(transfer.DidReadLastProperty());

            // Missing structures are not entered: their checks would fail.
            NestedDidReadProperty nested3(true, false);
            transfer.Transfer(nested3, "nested3");
            CHECK(!transfer.DidReadLastProperty());

            NestedDidReadProperty nested4(true, true);
            transfer.Transfer(nested4, "nested4");
            CHECK(!transfer.DidReadLastProperty());
        }
    };

    TEST_FIXTURE(SerializationTestFixture<DidReadExistingPropertyTest>, SafeBinaryRead_DidReadLastProperty)
    {
        DoSafeBinaryTransfer();
    }

    TEST_FIXTURE(SerializationTestFixture<DidReadExistingPropertyTest>, YAMLRead_DidReadLastProperty)
    {
    }

    TEST_FIXTURE(SerializationTestFixture<DidReadExistingPropertyTest>, JSONRead_DidReadLastProperty)
    {
    }
}
