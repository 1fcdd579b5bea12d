#pragma once
// What a built-in test source includes: the test framework, the suite macros
// (one per category), parametric tests and the announcement of expected
// failures.

#include "External/UnitTest++/src/UnitTest++.h"
#include "Runtime/Testing/CheckCloseRelativeNoZero.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/TestCategories.h"

// Each opens the scope "Suite" + Name + "k" + category + "TestCategory"; the
// suite's tests follow in braces.
#define UNIT_TEST_SUITE(Name) UNITTEST_SUITE(Suite##Name##kUnitTestCategory, #Name, ::Testing::kUnitTestCategory)
#define INTEGRATION_TEST_SUITE(Name) UNITTEST_SUITE(Suite##Name##kIntegrationTestCategory, #Name, ::Testing::kIntegrationTestCategory)
#define PERFORMANCE_TEST_SUITE(Name) UNITTEST_SUITE(Suite##Name##kPerformanceTestCategory, #Name, ::Testing::kPerformanceTestCategory)
#define STRESS_TEST_SUITE(Name) UNITTEST_SUITE(Suite##Name##kStressTestCategory, #Name, ::Testing::kStressTestCategory)
#define REGRESSION_TEST_SUITE(Name) UNITTEST_SUITE(Suite##Name##kRegressionTestCategory, #Name, ::Testing::kRegressionTestCategory)
