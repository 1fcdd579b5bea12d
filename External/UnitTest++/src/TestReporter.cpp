#include "External/UnitTest++/src/TestReporter.h"

namespace UnitTest
{
    TestReporter::~TestReporter()
    {
    }
}
