#pragma once

// Everything a test source needs: test definitions, checks and the runner.

#include "External/UnitTest++/src/CheckMacros.h"
#include "External/UnitTest++/src/Checks.h"
#include "External/UnitTest++/src/CurrentTest.h"
#include "External/UnitTest++/src/MemoryOutStream.h"
#include "External/UnitTest++/src/ReportAssert.h"
#include "External/UnitTest++/src/Stringifier.h"
#include "External/UnitTest++/src/Test.h"
#include "External/UnitTest++/src/TestAttribute.h"
#include "External/UnitTest++/src/TestDetails.h"
#include "External/UnitTest++/src/TestFactory.h"
#include "External/UnitTest++/src/TestList.h"
#include "External/UnitTest++/src/TestMacros.h"
#include "External/UnitTest++/src/TestProperty.h"
#include "External/UnitTest++/src/TestReporter.h"
#include "External/UnitTest++/src/TestResults.h"
#include "External/UnitTest++/src/TestRunner.h"
#include "External/UnitTest++/src/TestSuite.h"
