#include "Runtime/Math/SphericalHarmonicsL2.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Math/TransferTestDoubles.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <vector>

namespace
{
    const Vector3f kUpLightDirection(0.0f, 1.0f, 0.0f);
    const math::float4 kUpLightColor() { return math::float4(0.1f, 0.1f, 0.8f, 1.0f); }
    const Vector3f kDownLightDirection(0.0f, -1.0f, 0.0f);
    const math::float4 kDownLightColor() { return math::float4(0.4f, 0.4f, 0.4f, 1.0f); }

    math::float3 ToFloat3(const Vector3f& v)
    {
        return math::float3(v.x, v.y, v.z);
    }
}

INTEGRATION_TEST_SUITE(SphericalHarmonicsL2)
{
    TEST(SphericalHarmonics_EvaluateShadingCorrectly)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        sh.AddDirectionalLight(ToFloat3(kUpLightDirection), kUpLightColor());
        sh.AddDirectionalLight(ToFloat3(kDownLightDirection), kDownLightColor());

        const Vector3f normals[2] = { Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f) };
        ColorRGBAf shading[2];
        sh.Evaluate(normals, 2, shading);

        const float tolerance = 0.05f;
        CHECK_CLOSE(0.1f, shading[0].r, tolerance);
        CHECK_CLOSE(0.1f, shading[0].g, tolerance);
        CHECK_CLOSE(0.8f, shading[0].b, tolerance);

        CHECK_CLOSE(0.4f, shading[1].r, tolerance);
        CHECK_CLOSE(0.4f, shading[1].g, tolerance);
        CHECK_CLOSE(0.4f, shading[1].b, tolerance);
    }
}

namespace
{
    // A shader property sheet with only vector properties, as the upload
    // functions use it.
    class TestPropertySheet
    {
    public:
        struct PropertyName
        {
            std::string text;
            explicit PropertyName(const char* t) : text(t) {}
            bool operator==(const PropertyName& other) const { return text == other.text; }
        };
        enum PropertyType { kFloatProperty, kVectorProperty };

        int GetVectorsBegin() const { return 0; }
        int GetVectorsEnd() const { return static_cast<int>(m_Names.size()); }
        PropertyName GetName(int index) const { return m_Names[index]; }
        int GetArraySize(int index) const { return static_cast<int>(m_Values[index].size()); }
        Vector4f* GetVectorValues(int index) { return m_Values[index].data(); }

        int PreallocateArrayUninitialized(const PropertyName& name, PropertyType, int count)
        {
            for (size_t i = 0; i < m_Names.size(); ++i)
            {
                if (m_Names[i] == name)
                    return static_cast<int>(i);
            }
            if (count <= 0)
                return -1;
            ++m_Created;
            return AddArray(name.text.c_str(), count, Vector4f(-7, -7, -7, -7));
        }

        int AddArray(const char* name, int count, const Vector4f& fill)
        {
            m_Names.push_back(PropertyName(name));
            m_Values.push_back(std::vector<Vector4f>(count, fill));
            return static_cast<int>(m_Names.size()) - 1;
        }

        int Find(const char* name) const
        {
            for (size_t i = 0; i < m_Names.size(); ++i)
            {
                if (m_Names[i].text == name)
                    return static_cast<int>(i);
            }
            return -1;
        }

        std::vector<PropertyName> m_Names;
        std::vector<std::vector<Vector4f> > m_Values;
        int m_Created = 0;
    };

    SphericalHarmonicsL2 AmbientSet(float value)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        sh.AddAmbientLight(ColorRGBAf(value, value, value, 1));
        return sh;
    }

    // The w of ozmar_SHAr is the ambient value minus coefficient 6, so it
    // tells which set an element came from.
    float SetValueAt(const TestPropertySheet& sheet, int element)
    {
        return sheet.m_Values[sheet.Find("ozmar_SHAr")][element].w;
    }
}

// Behaviour no suite above covers.
UNIT_TEST_SUITE(SphericalHarmonicsL2Operations)
{
    TEST(ZeroSet_GivesTheBlackConstants)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        Vector4f constants[kSHConstantCount];
        SphericalHarmonicsL2::GetShaderConstantsFromNormalizedSH(sh, constants);
        for (int i = 0; i < kSHConstantCount; ++i)
            CHECK_EQUAL(SphericalHarmonicsL2::s_BlackCoeffs[i], constants[i]);

        math::float4 lanes[kSHConstantCount];
        SphericalHarmonicsL2::GetShaderConstantsFromNormalizedSH(sh, lanes);
        CHECK_EQUAL(1.0f, math::extract(lanes[6], 3));
    }

    TEST(AmbientLight_EvaluatesToItsColourInEveryDirection)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        sh.AddAmbientLight(ColorRGBAf(0.5f, 0.25f, 1.0f, 0.0f));
        CHECK_EQUAL(0.5f, sh.sh[0]);
        CHECK_EQUAL(0.25f, sh.sh[9]);
        CHECK_EQUAL(1.0f, sh.sh[18]);

        const Vector3f directions[3] = { Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0.6f, 0, 0.8f) };
        ColorRGBAf out[3];
        sh.Evaluate(directions, 3, out);
        for (const ColorRGBAf& c : out)
            CHECK_CLOSE(ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f), c, 0.000001f);

        ColorRGBAf untouched(9, 9, 9, 9);
        sh.Evaluate(directions, 0, &untouched);
        CHECK_EQUAL(9.0f, untouched.r);
    }

    TEST(DirectionalLight_FromAbove_HasTheExpectedCoefficients)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        sh.AddDirectionalLight(math::float3(0, 1, 0), math::float4(1, 1, 1, 1));
        const float scale = 2.956793f;
        for (int c = 0; c < 3; ++c)
        {
            const float* s = sh.sh + c * 9;
            CHECK_CLOSE(scale * 0.28209481f * 0.28209478f, s[0], 0.000001f);
            CHECK_CLOSE(scale * 0.48860252f * 0.32573497f, s[1], 0.000001f);
            CHECK_CLOSE(scale * (-0.33333334f) * 0.94617468f * 0.078847893f, s[6], 0.000001f);
            CHECK_CLOSE(scale * -1.0f * 0.54627424f * 0.13656855f, s[8], 0.000001f);
            for (int k : { 2, 3, 4, 5, 7 })
                CHECK_EQUAL(0.0f, Abs(s[k]));
        }

        const Vector3f directions[2] = { Vector3f(0, 1, 0), Vector3f(0, -1, 0) };
        ColorRGBAf out[2];
        sh.Evaluate(directions, 2, out);
        CHECK(out[0].r > out[1].r);
    }

    TEST(SumAndWeightedSum_AreCoefficientWise)
    {
        SphericalHarmonicsL2 a = AmbientSet(1.0f), b = AmbientSet(2.0f);
        a += b;
        CHECK_EQUAL(3.0f, a.sh[0]);
        a.AddWeighted(b, 0.5f);
        CHECK_EQUAL(4.0f, a.sh[18]);
    }

    TEST(Transfer_NamesTheTwentySevenFloats)
    {
        SphericalHarmonicsL2 sh = AmbientSet(0.5f);
        transfer_test::TreeRecorder recorder;
        recorder.TransferRoot(sh);
        CHECK_EQUAL(28u, recorder.m_Nodes.size());
        CHECK_EQUAL(std::string("sh[ 0]"), recorder.m_Nodes[1].name);
        CHECK_EQUAL(std::string("sh[ 9]"), recorder.m_Nodes[10].name);
        CHECK_EQUAL(std::string("sh[26]"), recorder.m_Nodes[27].name);
        CHECK_EQUAL(std::string("float"), recorder.m_Nodes[27].type);

        transfer_test::StreamWriter writer;
        sh.Transfer(writer);
        CHECK_EQUAL(108u, writer.m_Bytes.size());
        SphericalHarmonicsL2 read;
        read.SetZero();
        transfer_test::StreamReader reader(writer.m_Bytes);
        read.Transfer(reader);
        CHECK_EQUAL(0.5f, read.sh[9]);
    }

    TEST(Upload_ToASheetWithoutTheArrays_ClampsTheCountOnceAndFillsEverything)
    {
        std::vector<SphericalHarmonicsL2> sets(2000, AmbientSet(0.25f));
        TestPropertySheet sheet;
        // Once, and nothing else: any other message would fail the test.
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "Clamp count to 1023");
        ConvertAndCopySHCoefficientArraysToPropertySheet(sheet, sets.data(), sets.size(), 0);
        CHECK_EQUAL(7, sheet.m_Created);
        for (int i = 0; i < kSHConstantCount; ++i)
        {
            const int index = sheet.Find(kSHConstantPropertyNames[i]);
            CHECK(index >= 0);
            if (index >= 0)
                CHECK_EQUAL(1023, sheet.GetArraySize(index));
        }
        CHECK_EQUAL(0.25f, SetValueAt(sheet, 0));
        CHECK_EQUAL(0.25f, SetValueAt(sheet, 1022));
    }

    TEST(Upload_AtTheEndOfTheArrays_WritesNothing)
    {
        std::vector<SphericalHarmonicsL2> sets(3, AmbientSet(0.25f));
        TestPropertySheet sheet;
        for (int i = 0; i < kSHConstantCount; ++i)
            sheet.AddArray(kSHConstantPropertyNames[i], 1023, Vector4f(-1, -1, -1, -1));
        for (int destStart : { 1023, -1 })
        {
            ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "destStart is out of range. Ignoring.");
            ConvertAndCopySHCoefficientArraysToPropertySheet(sheet, sets.data(), sets.size(), destStart);
        }
        CHECK_EQUAL(-1.0f, SetValueAt(sheet, 1022));
        CHECK_EQUAL(-1.0f, SetValueAt(sheet, 0));
    }

    TEST(Upload_IntoExistingArrays_DropsSetsPastTheEnd)
    {
        std::vector<SphericalHarmonicsL2> sets;
        for (int i = 0; i < 10; ++i)
            sets.push_back(AmbientSet(float(i)));
        TestPropertySheet sheet;
        sheet.AddArray("unrelated", 4, Vector4f::zero);
        for (int i = 0; i < kSHConstantCount; ++i)
            sheet.AddArray(kSHConstantPropertyNames[i], 12, Vector4f(-1, -1, -1, -1));
        {
            ScopedConsoleCapture capture;
            ConvertAndCopySHCoefficientArraysToPropertySheet(sheet, sets.data(), sets.size(), 5);
            CHECK_EQUAL(std::string(), capture.GetText());
        }
        CHECK_EQUAL(0, sheet.m_Created);
        CHECK_EQUAL(-1.0f, SetValueAt(sheet, 4));
        for (int element = 5; element < 12; ++element)
            CHECK_EQUAL(float(element - 5), SetValueAt(sheet, element));
        CHECK_EQUAL(1.0f, sheet.m_Values[sheet.Find("ozmar_SHC")][11].w);
    }

    TEST(Upload_OfNoSets_CreatesNothing)
    {
        TestPropertySheet sheet;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "destStart is out of range. Ignoring.");
        ConvertAndCopySHCoefficientArraysToPropertySheet(sheet, static_cast<const SphericalHarmonicsL2*>(nullptr), 0, 0);
        CHECK_EQUAL(0, sheet.m_Created);
    }

    TEST(ProbeOcclusionUpload_CreatesClampsAndCopies)
    {
        std::vector<Vector4f> occlusion(1100);
        for (size_t i = 0; i < occlusion.size(); ++i)
            occlusion[i] = Vector4f(float(i), 0, 0, 1);
        TestPropertySheet sheet;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "Clamp count to 1023");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "destStart is out of range. Ignoring.");
        CopyProbeOcclusionArrayToPropertySheet(sheet, occlusion.data(), occlusion.size(), 0);
        CopyProbeOcclusionArrayToPropertySheet(sheet, occlusion.data(), 2, 1022);
        CopyProbeOcclusionArrayToPropertySheet(sheet, occlusion.data(), 2, 1023);
        const int index = sheet.Find(kProbesOcclusionPropertyName);
        CHECK(index >= 0);
        if (index >= 0)
        {
            CHECK_EQUAL(1023, sheet.GetArraySize(index));
            CHECK_EQUAL(5.0f, sheet.m_Values[index][5].x);
            CHECK_EQUAL(0.0f, sheet.m_Values[index][1022].x);
        }
    }
}
