// The math value types' transfer routines under the streamed reader and
// writer (read through small blocks, written across a block border, so
// 4-byte fields straddle blocks) and a recorder of the field tree.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Simd/vec-transform.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Serialize/SerializationCaching/CacheTestSupport.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Testing.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
    template<class T>
    std::vector<uint8_t> WriteStreamed(T& value)
    {
        dynamic_array<uint8_t> buffer(kMemTempAlloc);
        WriteTypeToVector(value, &buffer);
        return std::vector<uint8_t>(buffer.begin(), buffer.end());
    }

    // The bytes the streamed writer produces when the value starts at
    // position offset of the stream (the bytes before it are zeros).
    template<class T>
    std::vector<uint8_t> WriteStreamedAt(T& value, size_t offset)
    {
        dynamic_array<uint8_t> buffer(kMemTempAlloc);
        MemoryCacheWriter memoryCache(buffer);
        StreamedBinaryWrite write;
        CachedWriter& cache = write.Init(kNoTransferInstructionFlags, BuildTargetSelection::NoTarget());
        cache.InitWrite(memoryCache);
        const std::vector<uint8_t> zeros(offset, 0);
        if (offset > 0)
            cache.Write(zeros.data(), offset);
        write.Transfer(value, "Base");
        cache.CompleteWriting();
        return std::vector<uint8_t>(buffer.begin() + offset, buffer.end());
    }

    // Reads through blocks of blockSize bytes; returns the end position.
    template<class T>
    size_t ReadStreamed(T& value, std::vector<uint8_t>& bytes, size_t blockSize)
    {
        CacheTestSupport::RecordingBlockCache cache(bytes, blockSize);
        StreamedBinaryRead read;
        read.Init(kNoTransferInstructionFlags).InitRead(cache, 0, bytes.size());
        read.Transfer(value, "Base");
        return read.GetCachedReader().End();
    }

    // The field tree as "name:type" lines, children indented by two blanks.
    class TestFieldRecorder
    {
    public:
        template<class T>
        void Transfer(T& value, const char* name, int = 0)
        {
            m_Text += std::string(m_Depth * 2, ' ') + name + ":";
            if constexpr (std::is_same<T, float>::value)
            {
                m_Text += "float\n";
            }
            else if constexpr (std::is_same<T, int>::value)
            {
                m_Text += "int\n";
            }
            else
            {
                m_Text += std::string(T::GetTypeString()) + "\n";
                ++m_Depth;
                value.Transfer(*this);
                --m_Depth;
            }
        }

        void AddMetaFlag(uint32_t) {}

        std::string m_Text;
        int m_Depth = 0;
    };

    std::vector<float> AsFloats(const std::vector<uint8_t>& bytes)
    {
        std::vector<float> floats(bytes.size() / 4);
        std::memcpy(floats.data(), bytes.data(), floats.size() * 4);
        return floats;
    }

    template<class T>
    std::string RecordFields(T& value)
    {
        TestFieldRecorder recorder;
        recorder.Transfer(value, "Base");
        return recorder.m_Text;
    }

    // Read block sizes that put every 4-byte field in one block, and that
    // split fields across blocks at every offset.
    const size_t kBlockSizes[] = { 4096, 4, 5, 6, 7 };
    // Write positions before the end of the memory writer's first block
    // (256 bytes), so that fields cross into the next at every offset.
    const size_t kWriteOffsets[] = { 0, 250, 251, 253, 254 };
}

UNIT_TEST_SUITE(MathTypesTransfer)
{
    TEST(Matrix_StreamsRowByRow_AndReadsBackItsStorageExactly)
    {
        Matrix4x4f source;
        for (int i = 0; i < 16; ++i)
            source.m_Data[i] = static_cast<float>(i);
        const float expectedOrder[16] = { 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15 };

        std::vector<uint8_t> bytes = WriteStreamed(source);
        CHECK_EQUAL(64u, bytes.size());
        CHECK_ARRAY_EQUAL(expectedOrder, AsFloats(bytes), 16);
        for (size_t blockSize : kBlockSizes)
        {
            Matrix4x4f destination = Matrix4x4f::identity;
            CHECK_EQUAL(64u, ReadStreamed(destination, bytes, blockSize));
            CHECK_ARRAY_EQUAL(source.m_Data, destination.m_Data, 16);
        }
    }

    TEST(Matrix_WrittenAcrossABlockBorder_KeepsEveryField)
    {
        Matrix4x4f source;
        for (int i = 0; i < 16; ++i)
            source.m_Data[i] = static_cast<float>(i * 3 + 1);
        const std::vector<uint8_t> expected = WriteStreamed(source);

        for (size_t offset : kWriteOffsets)
        {
            const std::vector<uint8_t> bytes = WriteStreamedAt(source, offset);
            CHECK_EQUAL(64u, bytes.size());
            CHECK(bytes == expected);
        }
    }

    TEST(Transform_StreamsTenFloats_AndLeavesTheFourthLanesOfTheDestination)
    {
        const math::trsX source(math::float3(math::float4(1, 2, 3, 99).p), math::float4(4, 5, 6, 7), math::float3(math::float4(8, 9, 10, 77).p));
        const float expected[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };

        for (size_t offset : kWriteOffsets)
        {
            math::trsX writable = source;
            const std::vector<uint8_t> written = WriteStreamedAt(writable, offset);
            CHECK_EQUAL(40u, written.size());
            CHECK_ARRAY_EQUAL(expected, AsFloats(written), 10);
        }

        math::trsX writable = source;
        std::vector<uint8_t> bytes = WriteStreamed(writable);
        for (size_t blockSize : kBlockSizes)
        {
            math::trsX destination(math::float3(math::float4(-10, -20, -30, -1).p), math::float4(0, 0, 0, 1), math::float3(math::float4(-40, -50, -60, -2).p));
            CHECK_EQUAL(40u, ReadStreamed(destination, bytes, blockSize));

            const float expectedT[4] = { 1, 2, 3, -1 };
            const float expectedQ[4] = { 4, 5, 6, 7 };
            const float expectedS[4] = { 8, 9, 10, -2 };
            for (int lane = 0; lane < 4; ++lane)
            {
                CHECK_EQUAL(expectedT[lane], math::extract(destination.t, lane));
                CHECK_EQUAL(expectedQ[lane], math::extract(destination.q, lane));
                CHECK_EQUAL(expectedS[lane], math::extract(destination.s, lane));
            }
        }
    }

    TEST(ReadingPastTheEnd_ReportsOnce_AndFillsTheRestWithZeros)
    {
        math::trsX transform(math::float3(1, 2, 3), math::float4(4, 5, 6, 7), math::float3(8, 9, 10));
        std::vector<uint8_t> bytes = WriteStreamed(transform);

        Matrix4x4f destination = Matrix4x4f::identity;
        ScopedLogRecorder log;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "The file 'none' is corrupted! Remove it and launch ozmar again!\n[Position out of bounds!]");
        ReadStreamed(destination, bytes, 6);
        CHECK_EQUAL(1u, log.Messages().size());
        // Row by row: the ten floats land at e00 to e21, the rest reads as zeros.
        const float expected[16] = { 1, 5, 9, 0, 2, 6, 10, 0, 3, 7, 0, 0, 4, 8, 0, 0 };
        CHECK_ARRAY_EQUAL(expected, destination.m_Data, 16);
    }

    TEST(StreamedSizes_MatchTheFieldCounts)
    {
        Vector2f vector2(1, 2);
        Vector3f vector3(1, 2, 3);
        Vector4f vector4(1, 2, 3, 4);
        Quaternionf quaternion(0, 0, 0, 1);
        Rectf rect(1, 2, 3, 4);
        math::int3_storage int3 = { 1, 2, 3 };
        math::float3 float3(1, 2, 3);
        math::float4 float4(1, 2, 3, 4);

        CHECK_EQUAL(8u, WriteStreamed(vector2).size());
        CHECK_EQUAL(12u, WriteStreamed(vector3).size());
        CHECK_EQUAL(16u, WriteStreamed(vector4).size());
        CHECK_EQUAL(16u, WriteStreamed(quaternion).size());
        CHECK_EQUAL(16u, WriteStreamed(rect).size());
        CHECK_EQUAL(12u, WriteStreamed(int3).size());
        CHECK_EQUAL(12u, WriteStreamed(float3).size());
        CHECK_EQUAL(16u, WriteStreamed(float4).size());
    }

    TEST(FieldTrees_HaveTheSerializedNamesAndTypes)
    {
        Vector2f vector2(1, 2);
        Vector3f vector3(1, 2, 3);
        Vector4f vector4(1, 2, 3, 4);
        Quaternionf quaternion(0, 0, 0, 1);
        Rectf rect(1, 2, 3, 4);
        math::int3_storage int3 = { 1, 2, 3 };
        math::trsX transform(math::float3(1, 2, 3), math::float4(0, 0, 0, 1), math::float3(1, 1, 1));
        Matrix4x4f matrix = Matrix4x4f::identity;

        CHECK_EQUAL("Base:Vector2f\n  x:float\n  y:float\n", RecordFields(vector2).c_str());
        CHECK_EQUAL("Base:Vector3f\n  x:float\n  y:float\n  z:float\n", RecordFields(vector3).c_str());
        CHECK_EQUAL("Base:Vector4f\n  x:float\n  y:float\n  z:float\n  w:float\n", RecordFields(vector4).c_str());
        CHECK_EQUAL("Base:Quaternionf\n  x:float\n  y:float\n  z:float\n  w:float\n", RecordFields(quaternion).c_str());
        CHECK_EQUAL("Base:Rectf\n  x:float\n  y:float\n  width:float\n  height:float\n", RecordFields(rect).c_str());
        CHECK_EQUAL("Base:int3_storage\n  x:int\n  y:int\n  z:int\n", RecordFields(int3).c_str());
        CHECK_EQUAL("Base:xform\n"
                    "  t:float3\n    x:float\n    y:float\n    z:float\n"
                    "  q:float4\n    x:float\n    y:float\n    z:float\n    w:float\n"
                    "  s:float3\n    x:float\n    y:float\n    z:float\n",
                    RecordFields(transform).c_str());

        std::string expectedMatrix = "Base:Matrix4x4f\n";
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                expectedMatrix += "  e" + std::to_string(row) + std::to_string(column) + ":float\n";
        CHECK_EQUAL(expectedMatrix.c_str(), RecordFields(matrix).c_str());
    }
}
