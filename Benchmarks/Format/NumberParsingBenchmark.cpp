// The engine's number parsers side by side with std::from_chars over the
// same texts: decimal 32- and 64-bit integers, hexadecimal and simple reals.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/Core/Format/NumberConversion.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <stdint.h>
#include <stdio.h>
#include <string>
#include <vector>

namespace
{
    const size_t kTextCount = 1024;

    // A fixed sequence, so every run parses the same texts.
    uint64_t NextRandom(uint64_t& state)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }

    std::vector<std::string> MakeTexts(const char* format, bool real)
    {
        std::vector<std::string> texts;
        uint64_t state = 0x9E3779B97F4A7C15ull;
        char buffer[64];
        for (size_t i = 0; i < kTextCount; ++i)
        {
            const uint64_t value = NextRandom(state);
            if (real)
                snprintf(buffer, sizeof(buffer), format, double(int64_t(value % 2000000) - 1000000) / 1000.0);
            else
                snprintf(buffer, sizeof(buffer), format, static_cast<unsigned long>(value));
            texts.push_back(buffer);
        }
        return texts;
    }

    const std::vector<std::string>& Int32Texts()
    {
        static const std::vector<std::string> texts = [] {
            std::vector<std::string> result;
            uint64_t state = 0x243F6A8885A308D3ull;
            for (size_t i = 0; i < kTextCount; ++i)
                result.push_back(std::to_string(int32_t(NextRandom(state))));
            return result;
        }();
        return texts;
    }

    const std::vector<std::string>& UInt64Texts()
    {
        static const std::vector<std::string> texts = MakeTexts("%lu", false);
        return texts;
    }

    const std::vector<std::string>& HexTexts()
    {
        static const std::vector<std::string> texts = MakeTexts("%lx", false);
        return texts;
    }

    const std::vector<std::string>& RealTexts()
    {
        static const std::vector<std::string> texts = MakeTexts("%.3f", true);
        return texts;
    }

    template<typename Parse>
    void ParseAll(benchmark::State& state, const std::vector<std::string>& texts, Parse parse)
    {
        for (auto _ : state)
        {
            for (const std::string& text : texts)
                benchmark::DoNotOptimize(parse(text));
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(texts.size()));
    }

    void Int32_StringToInt(benchmark::State& state)
    {
        ParseAll(state, Int32Texts(), [](const std::string& text) { return StringToInt(core::string_ref(text.data(), text.size())); });
    }
    BENCHMARK(Int32_StringToInt);

    void Int32_FromChars(benchmark::State& state)
    {
        ParseAll(state, Int32Texts(), [](const std::string& text) {
            int value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            return value;
        });
    }
    BENCHMARK(Int32_FromChars);

    void UInt64_StringToUInt64(benchmark::State& state)
    {
        ParseAll(state, UInt64Texts(), [](const std::string& text) { return StringToUInt64(core::string_ref(text.data(), text.size())); });
    }
    BENCHMARK(UInt64_StringToUInt64);

    void UInt64_FromChars(benchmark::State& state)
    {
        ParseAll(state, UInt64Texts(), [](const std::string& text) {
            uint64_t value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            return value;
        });
    }
    BENCHMARK(UInt64_FromChars);

    void Hex64_StringToUInt64Hex(benchmark::State& state)
    {
        ParseAll(state, HexTexts(), [](const std::string& text) { return StringToUInt64Hex(core::string_ref(text.data(), text.size())); });
    }
    BENCHMARK(Hex64_StringToUInt64Hex);

    void Hex64_FromChars(benchmark::State& state)
    {
        ParseAll(state, HexTexts(), [](const std::string& text) {
            uint64_t value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value, 16);
            return value;
        });
    }
    BENCHMARK(Hex64_FromChars);

    void Real_SimpleStringToFloat(benchmark::State& state)
    {
        ParseAll(state, RealTexts(), [](const std::string& text) { return SimpleStringToFloat(text.c_str()); });
    }
    BENCHMARK(Real_SimpleStringToFloat);

    void Real_FromChars(benchmark::State& state)
    {
        ParseAll(state, RealTexts(), [](const std::string& text) {
            float value = 0.0f;
            std::from_chars(text.data(), text.data() + text.size(), value);
            return value;
        });
    }
    BENCHMARK(Real_FromChars);
}

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "_StringToUInt64Hex", "_FromChars" }, { "_StringToUInt64", "_FromChars" }, { "_StringToInt", "_FromChars" }, { "_SimpleStringToFloat", "_FromChars" } };
    return RunBenchmarkProgram(argc, argv, program);
}
