// Reference fields read on a loading thread (transfer flag
// kThreadedSerialization) attached to the real runtime: an object in the
// identifier map gives its wrapper under the object-creation lock, a stored
// object not loaded yet is preallocated on that thread with the lock free.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_OzmarEngineObject.h"

#include "Runtime/BaseClasses/ObjectCreationLockCount.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/EngineObjectFieldTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <chrono>
#include <future>
#include <thread>

using namespace FieldExecutorTesting;
using namespace SerializationTesting;

namespace
{
    struct ReferenceBytes : StreamedBinaryTestSupport::LaidOutBytesBase<ReferenceBytes>
    {
        ReferenceBytes& Reference(int instanceID) { return Int(instanceID).Int(0).Int(0); }
    };

    // Records how it is asked to preallocate, and whether another thread
    // could take the object-creation lock meanwhile.
    class PreallocationRecorder : public WrappingPersistentManager
    {
    public:
        Object* PreallocateObjectThreaded(int instanceID, int lockFlags) override
        {
            ++calls;
            lastLockFlags = lockFlags;
            callingThread = std::this_thread::get_id();
            // Kept beyond the call: a probe stuck on a held lock finishes
            // once the caller lets go of it.
            probe = std::async(std::launch::async, [] {
                LockObjectCreation();
                UnlockObjectCreation();
            });
            lockFreeDuringCall = probe.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
            return WrappingPersistentManager::PreallocateObjectThreaded(instanceID, lockFlags);
        }

        int calls = 0;
        int lastLockFlags = -1;
        std::thread::id callingThread;
        bool lockFreeDuringCall = false;
        std::future<void> probe;
    };

    void ReadOnLoadingThread(FieldCommand& command, dynamic_array<uint8_t>& bytes)
    {
        RunOnAttachedWorker([&] {
            ReadStreamed(bytes, [&](StreamedBinaryRead& reader) { command.RunField(&Transfer_OzmarEngineObject<StreamedBinaryRead, false>, reader); },
                kThreadedSerialization);
        });
    }
}

UNIT_TEST_SUITE(Transfer_OzmarEngineObjectThreads)
{
    TEST_FIXTURE(EngineObjectFixture, LoadingThread_AStoredObjectNotLoaded_IsPreallocatedWithTheLockFree_AndItsWrapperStored)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        PreallocationRecorder manager;
        const int stored = PersistentManagerTestDouble::InstanceIDOf(0, 7);
        CHECK_NULL(Object::LookUpInstanceID(stored));
        FieldCommand command(object, "gameObject", gameObjectClass);
        dynamic_array<uint8_t> bytes = ReferenceBytes().Reference(stored).bytes;
        ReadOnLoadingThread(command, bytes);
        if (manager.probe.valid())
            manager.probe.wait();

        CHECK_EQUAL(1, manager.calls);
        CHECK_EQUAL(0, manager.lastLockFlags);
        CHECK(manager.callingThread != std::this_thread::get_id());
        CHECK(manager.lockFreeDuringCall);
        Object* preallocated = Object::LookUpInstanceID(stored);
        CHECK_NOT_NULL(preallocated);
        CHECK(!Field("gameObject").IsNull());
        CHECK(SameReference(Scripting::ScriptingWrapperFor(preallocated), Field("gameObject")));
        if (preallocated != nullptr)
            DestroySingleObject(preallocated);
    }

    TEST_FIXTURE(EngineObjectFixture, LoadingThread_AnObjectInMemory_GivesItsWrapperUnderTheLock_AndZeroTakesNoLock)
    {
        if (!loaded)
            return;
        PreallocationRecorder manager;
        Object* texture = NewTexture();
        FieldCommand command(object, "texture", textureClass);

        dynamic_array<uint8_t> ofTexture = ReferenceBytes().Reference(texture->GetInstanceID()).bytes;
        const uint64_t locksBefore = GetObjectCreationLockCount();
        ReadOnLoadingThread(command, ofTexture);
        CHECK(GetObjectCreationLockCount() > locksBefore);
        CHECK_EQUAL(0, manager.calls);
        CHECK(SameReference(Scripting::ScriptingWrapperFor(texture), Field("texture")));

        dynamic_array<uint8_t> none = ReferenceBytes().Reference(0).bytes;
        const uint64_t locksBeforeZero = GetObjectCreationLockCount();
        ReadOnLoadingThread(command, none);
        CHECK_EQUAL(locksBeforeZero, GetObjectCreationLockCount());
        CHECK(Field("texture").IsNull());
        CHECK_EQUAL(0, manager.calls);
    }
}
