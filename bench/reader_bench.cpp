// In-process: the whole-number reader and the fixed-point text, each
// beside the C library's plain counterpart.
#include "memory_source.hpp"
#include "reading/blocks/readers.hpp"
#include "reading/read_whole.hpp"
#include "reading/read_wholes.hpp"
#include "streams/input.hpp"
#include "text/fixed_text.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// Built on the first call and then kept, so all the readers measured here parse the same bytes,
// and pointers into the text stay valid between iterations. The fixed seed gives the same values
// on every run.
const std::string& numbers_text()
{
    static const std::string text = [] {
        std::mt19937 random(1);
        std::string t;
        for (int i = 0; i < 1000000; ++i)
            t += std::to_string(static_cast<int>(random())) + (i % 10 == 9 ? "\n" : " ");
        return t;
    }();
    return text;
}

void ReadWhole(benchmark::State& state)
{
    for (auto _ : state) {
        // A source is used up by one pass, since its position only moves forward, so each
        // iteration starts a new one with a new Input.
        MemorySource source{&numbers_text()};
        Input in(MemorySource::read, &source);
        std::int64_t total = 0;
        std::int32_t v;
        while (read_whole(in, v) == ReadStatus::ok)
            total += v;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * numbers_text().size()));
}
BENCHMARK(ReadWhole);

// The whole reading through one path of the block reader: `fastest` is
// what the programs use.
void ReadWholes(benchmark::State& state, BlockReader read_blocks)
{
    for (auto _ : state) {
        MemorySource source{&numbers_text()};
        Input in(MemorySource::read, &source);
        std::int64_t total = 0;
        std::int32_t values[4096];
        std::size_t got;
        // A batch that comes back short ends the loop. The million values make 244 full batches of
        // 4096 and a last one of 576; an exact multiple would take one more call, which gets 0.
        do {
            read_wholes_by(read_blocks, in, values, 4096, got);
            for (std::size_t i = 0; i < got; ++i)
                total += values[i];
        } while (got == 4096);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * numbers_text().size()));
}

// The floor under ReadWholes: the same text copied into the reader's
// buffer block by block, as a read() from a file copies it, and nothing
// parsed.
void CopyOnly(benchmark::State& state)
{
    for (auto _ : state) {
        MemorySource source{&numbers_text()};
        Input in(MemorySource::read, &source);
        do
            in.take(in.limit());
        while (in.more());
        benchmark::DoNotOptimize(in.cursor());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * numbers_text().size()));
}
BENCHMARK(CopyOnly);

void PlainStrtol(benchmark::State& state)
{
    for (auto _ : state) {
        const char* p = numbers_text().c_str();
        char* end;
        std::int64_t total = 0;
        for (;;) {
            long v = std::strtol(p, &end, 10);
            // strtol leaves end at p when it finds no number, which happens once only the final
            // newline remains.
            if (end == p)
                break;
            total += v;
            p = end;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * numbers_text().size()));
}
BENCHMARK(PlainStrtol);

void PlainFscanf(benchmark::State& state)
{
    for (auto _ : state) {
        // The cast is sound because mode "r" never writes to the buffer.
        std::FILE* f = fmemopen(const_cast<char*>(numbers_text().data()), numbers_text().size(), "r");
        std::int64_t total = 0;
        int v;
        while (std::fscanf(f, "%d", &v) == 1)
            total += v;
        std::fclose(f);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * numbers_text().size()));
}
BENCHMARK(PlainFscanf);

// Both formatting benchmarks count i from 0, so they cycle through the same six magnitudes in the
// same order.
double sample(std::size_t i)
{
    static const double values[] = {6.0, 280.43999493122101, 0.0078125, 762078070225.828125, 1e-300, 1.7e308};
    return values[i % 6];
}

void FixedTextOf(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FixedText(sample(i++)).text().size());
}
BENCHMARK(FixedTextOf);

void PlainSnprintf(benchmark::State& state)
{
    std::size_t i = 0;
    // The longest sample, 1.7e308, takes 309 digits, a point and six decimals: 316 characters and
    // the terminating null.
    char buffer[400];
    for (auto _ : state)
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%f", sample(i++)));
}
BENCHMARK(PlainSnprintf);

} // namespace

int main(int argc, char** argv)
{
    // Registered at run time, since the CPU decides which paths can run, and before
    // RunSpecifiedBenchmarks, which runs only what is registered by then.
    benchmark::RegisterBenchmark("ReadWholes/fastest", ReadWholes, fastest_block_reader());
    for (const BlockPath& path : block_paths()) {
        if (path.runs_here())
            benchmark::RegisterBenchmark((std::string("ReadWholes/") + path.name).c_str(), ReadWholes, path.read);
        else
            std::printf("ReadWholes/%s: skipped, this CPU lacks its instructions\n", path.name);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
