// Opening a serialized file of 10^5 objects and 200 type records (each with
// a small type tree) from memory, and finding every object by binary search,
// side by side with FlatBuffers' Verifier over a buffer holding the same
// tables (200 type tables with their tree bytes, 10^5 object tables), as
// the cost of validating all of it. After the runs the times are printed as
// ratios to the Verifier's.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeIO.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <benchmark/benchmark.h>
#include <flatbuffers/flatbuffers.h>
#include <stdio.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
    const int kObjectCount = 100000;
    const int kTypeCount = 200;
    const uint32_t kObjectSize = 12;
    // Persistent type identifiers no class has: every record gets a stub type.
    const int32_t kFirstTypeID = 2000000;

    void Put32(dynamic_array<uint8_t>& bytes, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    }

    void PutBigEndian32(dynamic_array<uint8_t>& bytes, size_t position, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[position + size_t(i)] = uint8_t(value >> (24 - 8 * i));
    }

    // "Item" with three ints, in the stored blob form.
    dynamic_array<uint8_t> TreeBlob()
    {
        TypeTree tree;
        const TypeTreeIterator root = tree.Root();
        tree.AssignTypeString(root, "Item");
        tree.AssignNameString(root, "Base");
        tree.GetNode(root).m_ByteSize = int32_t(kObjectSize);
        const char* const names[] = { "m_A", "m_B", "m_C" };
        for (const char* name : names)
        {
            const TypeTreeIterator child = tree.AddChildNode(tree.Root());
            tree.AssignTypeString(child, "int");
            tree.AssignNameString(child, name);
            tree.GetNode(child).m_ByteSize = 4;
        }
        dynamic_array<uint8_t> blob(kMemTempAlloc);
        TypeTreeIO::WriteTypeTree(tree, blob, false);
        return blob;
    }

    // A version-20 little-endian file: the header, the metadata, then the
    // object data at a data offset rounded to 16.
    dynamic_array<uint8_t> BuildFile()
    {
        const dynamic_array<uint8_t> blob = TreeBlob();
        dynamic_array<uint8_t> metadata(kMemTempAlloc);
        const uint8_t versionText[] = "benchmark";
        metadata.insert(metadata.end(), versionText, versionText + sizeof(versionText));
        Put32(metadata, 24);
        metadata.push_back(1);
        Put32(metadata, uint32_t(kTypeCount));
        for (int t = 0; t < kTypeCount; ++t)
        {
            Put32(metadata, uint32_t(kFirstTypeID + t));
            metadata.push_back(0);
            metadata.push_back(0xFF);
            metadata.push_back(0xFF);
            for (int i = 0; i < 16; ++i)
                metadata.push_back(uint8_t(t + i));
            metadata.insert(metadata.end(), blob.begin(), blob.end());
        }
        Put32(metadata, uint32_t(kObjectCount));
        for (int i = 0; i < kObjectCount; ++i)
        {
            while (metadata.size() % 4 != 0)
                metadata.push_back(0);
            const uint64_t identifier = uint64_t(i) * 3 + 1;
            Put32(metadata, uint32_t(identifier));
            Put32(metadata, uint32_t(identifier >> 32));
            Put32(metadata, uint32_t(i) * kObjectSize);
            Put32(metadata, kObjectSize);
            Put32(metadata, uint32_t(i % kTypeCount));
        }
        Put32(metadata, 0); // script types
        Put32(metadata, 0); // externals
        Put32(metadata, 0); // reference types
        metadata.push_back(0); // user text

        const uint32_t dataOffset = uint32_t((20 + metadata.size() + 15) / 16 * 16);
        const uint32_t fileSize = dataOffset + uint32_t(kObjectCount) * kObjectSize;
        dynamic_array<uint8_t> file(size_t(fileSize), uint8_t(0), kMemTempAlloc);
        PutBigEndian32(file, 0, uint32_t(metadata.size()));
        PutBigEndian32(file, 4, fileSize);
        PutBigEndian32(file, 8, 20);
        PutBigEndian32(file, 12, dataOffset);
        std::copy(metadata.begin(), metadata.end(), file.begin() + 20);
        return file;
    }

    dynamic_array<uint8_t>* gFile = nullptr;

    dynamic_array<uint8_t>& File()
    {
        if (gFile == nullptr)
            gFile = new dynamic_array<uint8_t>(BuildFile());
        return *gFile;
    }

    SerializedFile* OpenFromMemory(MemoryCacheReader& reader)
    {
        SerializedFile* file = OZMAR_NEW(SerializedFile, kMemSerialization)(kMemSerialization);
        file->SetCacheReader(&reader);
        if (file->FinalizeInit(kNoTransferInstructionFlags) != kSerializedFileLoadError_None)
            fprintf(stderr, "the benchmark file did not open\n");
        return file;
    }

    void Close(SerializedFile* file)
    {
        file->SetCacheReader(nullptr);
        file->Release();
    }

    void SerializedFile_Open(benchmark::State& state)
    {
        MemoryCacheReader reader(File());
        for (auto _ : state)
        {
            SerializedFile* file = OpenFromMemory(reader);
            benchmark::DoNotOptimize(file->GetObjectCount());
            Close(file);
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(File().size()));
    }

    void SerializedFile_FindEveryObject(benchmark::State& state)
    {
        MemoryCacheReader reader(File());
        SerializedFile* file = OpenFromMemory(reader);
        std::vector<int64_t> identifiers;
        for (int i = 0; i < kObjectCount; ++i)
            identifiers.push_back(int64_t(i) * 3 + 1);
        std::shuffle(identifiers.begin(), identifiers.end(), std::mt19937(7));
        for (auto _ : state)
        {
            size_t found = 0;
            for (int64_t identifier : identifiers)
                found += file->GetTypeIfExists(identifier) != nullptr ? 1 : 0;
            benchmark::DoNotOptimize(found);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
        Close(file);
    }

    // The same tables as FlatBuffers tables, verified without generated code.
    struct FlatObject : private flatbuffers::Table
    {
        bool Verify(flatbuffers::Verifier& verifier) const
        {
            return VerifyTableStart(verifier) && VerifyField<int64_t>(verifier, 4, 8) && VerifyField<uint32_t>(verifier, 6, 4)
                && VerifyField<uint32_t>(verifier, 8, 4) && VerifyField<uint32_t>(verifier, 10, 4) && verifier.EndTable();
        }
    };

    struct FlatType : private flatbuffers::Table
    {
        bool Verify(flatbuffers::Verifier& verifier) const
        {
            return VerifyTableStart(verifier) && VerifyField<int32_t>(verifier, 4, 4) && VerifyOffset(verifier, 6)
                && verifier.VerifyVector(GetPointer<const flatbuffers::Vector<uint8_t>*>(6)) && verifier.EndTable();
        }
    };

    struct FlatFile : private flatbuffers::Table
    {
        bool Verify(flatbuffers::Verifier& verifier) const
        {
            const auto* types = GetPointer<const flatbuffers::Vector<flatbuffers::Offset<FlatType> >*>(4);
            const auto* objects = GetPointer<const flatbuffers::Vector<flatbuffers::Offset<FlatObject> >*>(6);
            return VerifyTableStart(verifier) && VerifyOffset(verifier, 4) && verifier.VerifyVector(types) && verifier.VerifyVectorOfTables(types)
                && VerifyOffset(verifier, 6) && verifier.VerifyVector(objects) && verifier.VerifyVectorOfTables(objects)
                && VerifyOffset(verifier, 8) && verifier.VerifyVector(GetPointer<const flatbuffers::Vector<uint8_t>*>(8)) && verifier.EndTable();
        }
    };

    flatbuffers::FlatBufferBuilder* gFlat = nullptr;

    flatbuffers::FlatBufferBuilder& Flat()
    {
        if (gFlat != nullptr)
            return *gFlat;
        gFlat = new flatbuffers::FlatBufferBuilder(File().size());
        flatbuffers::FlatBufferBuilder& builder = *gFlat;
        const dynamic_array<uint8_t> blob = TreeBlob();
        std::vector<flatbuffers::Offset<FlatType> > types;
        for (int t = 0; t < kTypeCount; ++t)
        {
            const auto tree = builder.CreateVector(blob.data(), blob.size());
            const flatbuffers::uoffset_t start = builder.StartTable();
            builder.AddElement<int32_t>(4, kFirstTypeID + t, 0);
            builder.AddOffset(6, tree);
            types.push_back(flatbuffers::Offset<FlatType>(builder.EndTable(start)));
        }
        std::vector<flatbuffers::Offset<FlatObject> > objects;
        for (int i = 0; i < kObjectCount; ++i)
        {
            const flatbuffers::uoffset_t start = builder.StartTable();
            builder.AddElement<int64_t>(4, int64_t(i) * 3 + 1, 0);
            builder.AddElement<uint32_t>(6, uint32_t(i) * kObjectSize, 0);
            builder.AddElement<uint32_t>(8, kObjectSize, 0);
            builder.AddElement<uint32_t>(10, uint32_t(i % kTypeCount), 1);
            objects.push_back(flatbuffers::Offset<FlatObject>(builder.EndTable(start)));
        }
        const std::vector<uint8_t> data(size_t(kObjectCount) * kObjectSize, 0);
        const auto dataVector = builder.CreateVector(data);
        const auto typeVector = builder.CreateVector(types);
        const auto objectVector = builder.CreateVector(objects);
        const flatbuffers::uoffset_t start = builder.StartTable();
        builder.AddOffset(4, typeVector);
        builder.AddOffset(6, objectVector);
        builder.AddOffset(8, dataVector);
        builder.Finish(flatbuffers::Offset<FlatFile>(builder.EndTable(start)));
        return builder;
    }

    void FlatBuffers_Verify(benchmark::State& state)
    {
        const flatbuffers::FlatBufferBuilder& builder = Flat();
        for (auto _ : state)
        {
            flatbuffers::Verifier verifier(builder.GetBufferPointer(), builder.GetSize(), 64, 1000000);
            const bool valid = verifier.VerifyBuffer<FlatFile>(nullptr);
            if (!valid)
                fprintf(stderr, "the FlatBuffers buffer did not verify\n");
            benchmark::DoNotOptimize(valid);
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(builder.GetSize()));
    }

    BENCHMARK(SerializedFile_Open)->Unit(benchmark::kMillisecond);
    BENCHMARK(SerializedFile_FindEveryObject)->Unit(benchmark::kMillisecond);
    BENCHMARK(FlatBuffers_Verify)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "SerializedFile_Open", "FlatBuffers_Verify" }, { "SerializedFile_FindEveryObject", "FlatBuffers_Verify" } };
    program.engineClasses = true;
    program.processorTime = true;
    program.printRatios = [](const BenchmarkTimesReporter& reporter) {
        printf("serialized file %zu bytes, FlatBuffers buffer %u bytes\n", File().size(), unsigned(Flat().GetSize()));
        printf("open time / Verifier time: %.2f\n", reporter.Ratio("SerializedFile_Open", "FlatBuffers_Verify"));
        printf("finding all 10^5 objects / Verifier time: %.2f\n", reporter.Ratio("SerializedFile_FindEveryObject", "FlatBuffers_Verify"));
    };
    program.tearDown = []() {
        delete gFile;
        delete gFlat;
    };
    return RunBenchmarkProgram(argc, argv, program);
}
