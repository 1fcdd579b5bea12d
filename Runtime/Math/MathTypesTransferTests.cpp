// The math value types' transfer routines against small stand-ins of the
// transfer functions: a streamed writer and reader over a block cache (so
// 4-byte fields straddle block boundaries) and a recorder of the field tree.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Simd/vec-transform.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Testing/Testing.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
    // Writes through a window of blockSize bytes; a write that does not fit
    // the rest of the window goes through UpdateWriteCache.
    class TestCachedWriter
    {
    public:
        explicit TestCachedWriter(size_t blockSize) : m_BlockSize(blockSize), m_Block(blockSize), m_Position(0) {}

        void Write4(const void* source)
        {
            if (m_BlockSize - m_Position >= 4)
            {
                std::memcpy(&m_Block[m_Position], source, 4);
                m_Position += 4;
            }
            else
            {
                UpdateWriteCache(source, 4);
            }
        }

        // Fills the current block, moves to the next and writes the rest.
        void UpdateWriteCache(const void* source, size_t size)
        {
            const uint8_t* bytes = static_cast<const uint8_t*>(source);
            while (size > 0)
            {
                const size_t chunk = std::min(size, m_BlockSize - m_Position);
                std::memcpy(&m_Block[m_Position], bytes, chunk);
                m_Position += chunk;
                bytes += chunk;
                size -= chunk;
                if (m_Position == m_BlockSize)
                    FlushBlock();
            }
            ++m_CacheUpdates;
        }

        std::vector<uint8_t> Finish()
        {
            m_Written.insert(m_Written.end(), m_Block.begin(), m_Block.begin() + m_Position);
            m_Position = 0;
            return m_Written;
        }

        int m_CacheUpdates = 0;

    private:
        void FlushBlock()
        {
            m_Written.insert(m_Written.end(), m_Block.begin(), m_Block.end());
            m_Position = 0;
        }

        size_t m_BlockSize;
        std::vector<uint8_t> m_Block;
        size_t m_Position;
        std::vector<uint8_t> m_Written;
    };

    // Reads through windows of blockSize bytes. Reading past the end counts an
    // out-of-bounds read; from then on the bytes come back as zeros.
    class TestCachedReader
    {
    public:
        TestCachedReader(const std::vector<uint8_t>& data, size_t blockSize) : m_Data(data), m_BlockSize(blockSize) {}

        void Read4(void* destination)
        {
            const size_t blockEnd = std::min((m_Position / m_BlockSize + 1) * m_BlockSize, m_Data.size());
            if (!m_Failed && blockEnd - m_Position >= 4)
            {
                std::memcpy(destination, &m_Data[m_Position], 4);
                m_Position += 4;
            }
            else
            {
                UpdateReadCache(destination, 4);
            }
        }

        void UpdateReadCache(void* destination, size_t size)
        {
            uint8_t* bytes = static_cast<uint8_t*>(destination);
            if (!m_Failed && m_Position + size > m_Data.size())
            {
                m_Failed = true;
                ++m_OutOfBoundsReads;
            }
            if (m_Failed)
            {
                std::memset(bytes, 0, size);
                return;
            }
            while (size > 0)
            {
                const size_t blockEnd = (m_Position / m_BlockSize + 1) * m_BlockSize;
                const size_t chunk = std::min(size, blockEnd - m_Position);
                std::memcpy(bytes, &m_Data[m_Position], chunk);
                m_Position += chunk;
                bytes += chunk;
                size -= chunk;
            }
        }

        size_t m_Position = 0;
        bool m_Failed = false;
        int m_OutOfBoundsReads = 0;

    private:
        const std::vector<uint8_t>& m_Data;
        size_t m_BlockSize;
    };

    // Positional and unnamed: a value type's fields in code order as raw bytes.
    class TestStreamedWrite
    {
    public:
        explicit TestStreamedWrite(size_t blockSize) : m_Writer(blockSize) {}

        template<class T>
        void Transfer(T& value, const char*, int = 0)
        {
            if constexpr (std::is_arithmetic<T>::value)
            {
                static_assert(sizeof(T) == 4, "the math types stream 4-byte fields only");
                m_Writer.Write4(&value);
            }
            else
            {
                value.Transfer(*this);
            }
        }

        void AddMetaFlag(uint32_t) {}

        TestCachedWriter m_Writer;
    };

    class TestStreamedRead
    {
    public:
        TestStreamedRead(const std::vector<uint8_t>& data, size_t blockSize) : m_Reader(data, blockSize) {}

        template<class T>
        void Transfer(T& value, const char*, int = 0)
        {
            if constexpr (std::is_arithmetic<T>::value)
            {
                static_assert(sizeof(T) == 4, "the math types stream 4-byte fields only");
                m_Reader.Read4(&value);
            }
            else
            {
                value.Transfer(*this);
            }
        }

        void AddMetaFlag(uint32_t) {}

        TestCachedReader m_Reader;
    };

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

    template<class T>
    std::vector<uint8_t> WriteStreamed(T& value, size_t blockSize)
    {
        TestStreamedWrite transfer(blockSize);
        transfer.Transfer(value, "Base");
        return transfer.m_Writer.Finish();
    }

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

    // Block sizes that put every 4-byte field in one block, and that split
    // fields across blocks at every offset.
    const size_t kBlockSizes[] = { 4096, 4, 5, 6, 7 };
}

UNIT_TEST_SUITE(MathTypesTransfer)
{
    TEST(Matrix_StreamsRowByRow_AndReadsBackItsStorageExactly)
    {
        Matrix4x4f source;
        for (int i = 0; i < 16; ++i)
            source.m_Data[i] = static_cast<float>(i);
        const float expectedOrder[16] = { 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15 };

        for (size_t blockSize : kBlockSizes)
        {
            const std::vector<uint8_t> bytes = WriteStreamed(source, blockSize);
            CHECK_EQUAL(64u, bytes.size());
            const std::vector<float> floats = AsFloats(bytes);
            CHECK_ARRAY_EQUAL(expectedOrder, floats, 16);

            Matrix4x4f destination = Matrix4x4f::identity;
            TestStreamedRead read(bytes, blockSize);
            read.Transfer(destination, "Base");
            CHECK_ARRAY_EQUAL(source.m_Data, destination.m_Data, 16);
            CHECK_EQUAL(64u, read.m_Reader.m_Position);
            CHECK_EQUAL(0, read.m_Reader.m_OutOfBoundsReads);
        }
    }

    TEST(Matrix_StraddlingBlocks_GoesThroughTheCacheUpdate)
    {
        Matrix4x4f source = Matrix4x4f::identity;
        TestStreamedWrite aligned(4096);
        aligned.Transfer(source, "Base");
        CHECK_EQUAL(0, aligned.m_Writer.m_CacheUpdates);

        // With 6-byte blocks every other field crosses a boundary.
        TestStreamedWrite straddling(6);
        straddling.Transfer(source, "Base");
        CHECK(straddling.m_Writer.m_CacheUpdates > 0);
    }

    TEST(Transform_StreamsTenFloats_AndLeavesTheFourthLanesOfTheDestination)
    {
        const math::trsX source(math::float3(math::float4(1, 2, 3, 99).p), math::float4(4, 5, 6, 7), math::float3(math::float4(8, 9, 10, 77).p));
        const float expected[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };

        for (size_t blockSize : kBlockSizes)
        {
            math::trsX writable = source;
            const std::vector<uint8_t> bytes = WriteStreamed(writable, blockSize);
            CHECK_EQUAL(40u, bytes.size());
            CHECK_ARRAY_EQUAL(expected, AsFloats(bytes), 10);

            math::trsX destination(math::float3(math::float4(-10, -20, -30, -1).p), math::float4(0, 0, 0, 1), math::float3(math::float4(-40, -50, -60, -2).p));
            TestStreamedRead read(bytes, blockSize);
            read.Transfer(destination, "Base");
            CHECK_EQUAL(0, read.m_Reader.m_OutOfBoundsReads);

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
        const std::vector<uint8_t> bytes = WriteStreamed(transform, 6);

        Matrix4x4f destination = Matrix4x4f::identity;
        TestStreamedRead read(bytes, 6);
        read.Transfer(destination, "Base");
        CHECK_EQUAL(1, read.m_Reader.m_OutOfBoundsReads);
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

        CHECK_EQUAL(8u, WriteStreamed(vector2, 5).size());
        CHECK_EQUAL(12u, WriteStreamed(vector3, 5).size());
        CHECK_EQUAL(16u, WriteStreamed(vector4, 5).size());
        CHECK_EQUAL(16u, WriteStreamed(quaternion, 5).size());
        CHECK_EQUAL(16u, WriteStreamed(rect, 5).size());
        CHECK_EQUAL(12u, WriteStreamed(int3, 5).size());
        CHECK_EQUAL(12u, WriteStreamed(float3, 5).size());
        CHECK_EQUAL(16u, WriteStreamed(float4, 5).size());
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
