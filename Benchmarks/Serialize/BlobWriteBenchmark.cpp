// Writing a structure graph of 10^4 nodes (each an identifier, a weight and
// a counted array of four floats) into one relocatable blob with BlobWrite,
// side by side with FlatBuffers' builder and Cap'n Proto's message builder
// building the same graph (a vector of node tables, a list of node structs).
// After the runs the times are printed as ratios to each peer's.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Serialize/Blobification/BlobWrite.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <benchmark/benchmark.h>
#include <capnp/any.h>
#include <capnp/message.h>
#include <flatbuffers/flatbuffers.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace
{
    const uint32_t kNodeCount = 10000;
    const uint32_t kValuesPerNode = 4;

    struct Node
    {
        DECLARE_SERIALIZE(Node)

        uint32_t id = 0;
        float weight = 0.0f;
        uint32_t valueCount = 0;
        OffsetPtr<float> values;
    };

    template<class TransferFunction>
    void Node::Transfer(TransferFunction& transfer)
    {
        TRANSFER(id);
        TRANSFER(weight);
        TRANSFER_BLOB_ONLY(valueCount);
        MANUAL_ARRAY_TRANSFER2(float, values, valueCount);
    }

    struct Graph
    {
        DECLARE_SERIALIZE(Graph)

        uint32_t nodeCount = 0;
        OffsetPtr<Node> nodes;
    };

    template<class TransferFunction>
    void Graph::Transfer(TransferFunction& transfer)
    {
        TRANSFER_BLOB_ONLY(nodeCount);
        MANUAL_ARRAY_TRANSFER2(Node, nodes, nodeCount);
    }

    // The scattered graph every builder starts from.
    struct Source
    {
        Source() : nodes(kNodeCount), values(size_t(kNodeCount) * kValuesPerNode)
        {
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = float(i) * 0.5f;
            for (uint32_t i = 0; i < kNodeCount; ++i)
            {
                nodes[i].id = i;
                nodes[i].weight = float(i) / float(kNodeCount);
                nodes[i].valueCount = kValuesPerNode;
                nodes[i].values.Set(&values[size_t(i) * kValuesPerNode]);
            }
            graph.nodeCount = kNodeCount;
            graph.nodes.Set(nodes.data());
        }

        std::vector<Node> nodes;
        std::vector<float> values;
        Graph graph;
    };

    Source* gSource = nullptr;
    Source& GetSource()
    {
        if (gSource == nullptr)
            gSource = new Source();
        return *gSource;
    }

    void BlobWrite_Graph(benchmark::State& state)
    {
        Source& source = GetSource();
        size_t bytes = 0;
        for (auto _ : state)
        {
            dynamic_array<uint8_t, 16> blob(kMemTempAlloc);
            BlobWrite write(blob, kNoTransferInstructionFlags, kBuildNoTargetPlatform);
            write.Transfer(source.graph);
            bytes = blob.size();
            benchmark::DoNotOptimize(blob.data());
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    }

    void FlatBuffers_Graph(benchmark::State& state)
    {
        Source& source = GetSource();
        size_t bytes = 0;
        for (auto _ : state)
        {
            flatbuffers::FlatBufferBuilder builder(1 << 20);
            std::vector<flatbuffers::Offset<void>> nodes;
            nodes.reserve(kNodeCount);
            for (const Node& node : source.nodes)
            {
                const auto values = builder.CreateVector(node.values.Get(), node.valueCount);
                const flatbuffers::uoffset_t start = builder.StartTable();
                builder.AddElement<uint32_t>(4, node.id, 0);
                builder.AddElement<float>(6, node.weight, 0.0f);
                builder.AddOffset(8, values);
                nodes.push_back(flatbuffers::Offset<void>(builder.EndTable(start)));
            }
            const auto vector = builder.CreateVector(nodes);
            const flatbuffers::uoffset_t start = builder.StartTable();
            builder.AddOffset(4, vector);
            builder.Finish(flatbuffers::Offset<void>(builder.EndTable(start)));
            bytes = builder.GetSize();
            benchmark::DoNotOptimize(builder.GetBufferPointer());
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    }

    void CapnProto_Graph(benchmark::State& state)
    {
        Source& source = GetSource();
        size_t bytes = 0;
        for (auto _ : state)
        {
            capnp::MallocMessageBuilder message(1 << 17);
            // One data word (identifier, weight) and one pointer (the values) per node.
            auto nodes = message.initRoot<capnp::AnyPointer>().initAsListOfAnyStruct(1, 1, kNodeCount);
            for (uint32_t i = 0; i < kNodeCount; ++i)
            {
                const Node& node = source.nodes[i];
                auto builder = nodes[i];
                kj::ArrayPtr<capnp::byte> data = builder.getDataSection();
                memcpy(data.begin(), &node.id, 4);
                memcpy(data.begin() + 4, &node.weight, 4);
                auto values = builder.getPointerSection()[0].initAs<capnp::List<float>>(node.valueCount);
                for (uint32_t v = 0; v < node.valueCount; ++v)
                    values.set(v, node.values[v]);
            }
            bytes = message.sizeInWords() * sizeof(capnp::word);
            benchmark::DoNotOptimize(&message);
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    }

    BENCHMARK(BlobWrite_Graph)->Unit(benchmark::kMicrosecond);
    BENCHMARK(FlatBuffers_Graph)->Unit(benchmark::kMicrosecond);
    BENCHMARK(CapnProto_Graph)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "BlobWrite_", "FlatBuffers_" }, { "BlobWrite_", "CapnProto_" } };
    program.engineClasses = true;
    program.processorTime = true;
    program.printRatios = [](const BenchmarkTimesReporter& reporter) {
        printf("BlobWrite time / FlatBuffers builder time: %.2f\n", reporter.Ratio("BlobWrite_Graph", "FlatBuffers_Graph"));
        printf("BlobWrite time / Cap'n Proto builder time: %.2f\n", reporter.Ratio("BlobWrite_Graph", "CapnProto_Graph"));
    };
    program.tearDown = []() { delete gSource; };
    return RunBenchmarkProgram(argc, argv, program);
}
