#include "Runtime/Testing/TestObjectQueries.h"

namespace Testing
{
    namespace
    {
        TestObjectQueries const* s_Queries = nullptr;
    }

    void SetTestObjectQueries(TestObjectQueries const* queries)
    {
        s_Queries = queries;
    }

    TestObjectQueries const* GetTestObjectQueries()
    {
        return s_Queries;
    }

    bool HasBatchDeleteObjectsForTests()
    {
        return s_Queries != nullptr && s_Queries->hasBatchDeleteObjects();
    }

    unsigned int GetRegisteredObjectCountForTests()
    {
        return s_Queries != nullptr ? s_Queries->getRegisteredObjectCount() : 0;
    }
}
