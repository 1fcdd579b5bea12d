#include "Modules/JSONSerialize/Public/JSONUtility.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <map>

namespace JSONUtilityTestsDetail
{
    struct Settings
    {
        bool enabled = false;
        float rate = 0.0f;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(enabled, "enabled");
            transfer.Transfer(rate, "rate");
        }
    };

    // A native record of every kind of member the utility's users write.
    struct Report
    {
        int count = 0;
        core::string name;
        dynamic_array<int> values;
        Settings settings;
        std::map<core::string, int> totals;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(count, "count");
            transfer.Transfer(name, "name");
            transfer.Transfer(values, "values");
            transfer.Transfer(settings, "settings");
            transfer.Transfer(totals, "totals");
        }
    };

    Report FilledReport()
    {
        Report report;
        report.count = 3;
        report.name = "crash \"1\"";
        report.values.push_back(1);
        report.values.push_back(-2);
        report.settings.enabled = true;
        report.settings.rate = 0.5f;
        report.totals["b"] = 2;
        report.totals["a"] = 1;
        return report;
    }

    const char* const kReportJson =
        "{\"count\":3,\"name\":\"crash \\\"1\\\"\",\"values\":[1,-2],\"settings\":{\"enabled\":true,\"rate\":0.5},"
        "\"totals\":[{\"first\":\"a\",\"second\":1},{\"first\":\"b\",\"second\":2}]}";
}

using namespace JSONUtilityTestsDetail;

UNIT_TEST_SUITE(JSONUtility)
{
    TEST(SerializeToJSON_WritesTheRecordCompact_ReplacingTheOutput)
    {
        core::string out("earlier text");
        JSONUtility::SerializeToJSON(FilledReport(), out);
        CHECK_EQUAL(kReportJson, out);
    }

    TEST(DeserializeFromJSON_ReadsWhatSerializeToJSONWrote_AndLeavesTheTextAlone)
    {
        const core::string text(kReportJson);
        Report report;
        JSONUtility::DeserializeFromJSON(text, report);
        CHECK_EQUAL(kReportJson, text);
        CHECK_EQUAL(3, report.count);
        CHECK_EQUAL("crash \"1\"", report.name);
        CHECK_EQUAL(2u, report.values.size());
        CHECK_EQUAL(-2, report.values[1]);
        CHECK(report.settings.enabled);
        CHECK_EQUAL(0.5f, report.settings.rate);
        CHECK_EQUAL(2u, report.totals.size());
        CHECK_EQUAL(2, report.totals["b"]);

        core::string again;
        JSONUtility::SerializeToJSON(report, again);
        CHECK_EQUAL(kReportJson, again);
    }

    TEST(DeserializeFromJSON_OfTextThatDoesNotParse_ChangesNothingAndReportsNothing)
    {
        const char* const texts[] = { "", "{\"count\":", "[1]", "{\"count\":7} {}", "null" };
        for (const char* text : texts)
        {
            Report report = FilledReport();
            JSONUtility::DeserializeFromJSON(core::string(text), report);
            CHECK_EQUAL(3, report.count);
            CHECK_EQUAL(2u, report.values.size());
        }
    }
}
