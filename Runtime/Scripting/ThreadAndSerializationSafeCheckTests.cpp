// The per-thread state word that checked scripting calls test.
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"

#include <thread>

UNIT_TEST_SUITE(ThreadAndSerializationSafeCheck)
{
    TEST(StateWord_IsOneOnTheMainThread_ZeroOnAnyOther)
    {
        // The test executable starts through the run-time initialisation.
        if (CurrentThread::IsMainThread())
            CHECK_EQUAL(kThreadSafeCheckMainThread, g_ThreadAndSerializationSafeCheckBitField);
        int otherThread = -1;
        std::thread other([&otherThread] { otherThread = g_ThreadAndSerializationSafeCheckBitField; });
        other.join();
        CHECK_EQUAL(0, otherThread);
    }

    TEST(SetObjectBeingTransfered_SetsTheTransferBitOnlyWithBoth_AndClearsIt)
    {
        int seen[4] = { -1, -1, -1, -1 };
        std::thread other([&seen] {
            // Only stored, never followed.
            Object* const host = reinterpret_cast<Object*>(0x10);
            SerializableManagedRef* const reference = reinterpret_cast<SerializableManagedRef*>(0x20);
            ThreadAndSerializationSafeCheck::SetObjectBeingTransfered(host, nullptr);
            seen[0] = g_ThreadAndSerializationSafeCheckBitField;
            ThreadAndSerializationSafeCheck::SetObjectBeingTransfered(host, reference);
            seen[1] = g_ThreadAndSerializationSafeCheckBitField;
            {
                ScopedClearObjectBeingTransfered cleared;
                seen[2] = g_ThreadAndSerializationSafeCheckBitField;
            }
            seen[3] = g_ThreadAndSerializationSafeCheckBitField;
            ThreadAndSerializationSafeCheck::SetObjectBeingTransfered(nullptr, nullptr);
        });
        other.join();
        CHECK_EQUAL(0, seen[0]);
        CHECK_EQUAL(kThreadSafeCheckTransferring, seen[1]);
        CHECK_EQUAL(0, seen[2]);
        CHECK_EQUAL(kThreadSafeCheckTransferring, seen[3]);
    }
}
