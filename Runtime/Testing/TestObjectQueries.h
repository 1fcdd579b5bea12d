#pragma once
// What the test runner asks of the object model: whether objects are still
// being deleted in the background, and which objects are registered, for the
// leak check around every test. The object model installs its answers when it
// starts; until then no object exists and nothing is pending.

#include "Runtime/Core/Containers/StringFwd.h"

#include <stddef.h>

template<typename T, size_t Align>
class dynamic_array;

namespace Testing
{
    struct TestObjectQueries
    {
        bool (*hasBatchDeleteObjects)();
        unsigned int (*getRegisteredObjectCount)();
        // Instance identifiers of all registered objects, in no particular order.
        void (*getAllInstanceIDs)(dynamic_array<int, 0>& instanceIDs);
        // False when the object is gone; name stays "<no name>" for objects without one.
        bool (*describeObject)(int instanceID, core::string& className, core::string& name);
    };

    // Null uninstalls; the queries must outlive every test run.
    void SetTestObjectQueries(TestObjectQueries const* queries);
    TestObjectQueries const* GetTestObjectQueries();

    bool HasBatchDeleteObjectsForTests();
    unsigned int GetRegisteredObjectCountForTests();
}
