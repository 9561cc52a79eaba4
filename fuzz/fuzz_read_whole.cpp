// The whole-number reader on any bytes, delivered in chunks of any size:
// on every path of the block reader that the CPU runs, it must read
// exactly what a plain reading of "%d" reads, stop where it stops, and
// leave the rest unread; and adding up what it reads, it must add up the
// same values.
#include "chunked_source.hpp"
#include "reading/blocks/readers.hpp"
#include "reading/read_whole.hpp"
#include "reading/read_wholes.hpp"
#include "whole_reference.hpp"

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::size_t chunk = data[0] < 128 ? 1 + data[0] : 1 << 20;
    std::size_t batch = data[1] % 64; // 0: one number at a time
    std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

    WholeReading expected = whole_reference(text);
    for (const BlockPath& path : block_paths()) {
        if (!path.runs_here())
            continue;
        ChunkedSource source{text, chunk};
        Input in(ChunkedSource::read, &source);
        std::vector<std::int32_t> got;
        ReadStatus status = ReadStatus::ok;
        while (status == ReadStatus::ok) {
            std::int32_t values[64];
            std::size_t n = 0;
            if (batch == 0) {
                status = read_whole(in, values[0]);
                n = status == ReadStatus::ok ? 1 : 0;
            } else {
                status = read_wholes_by(path.read, in, values, batch, n);
                if (status == ReadStatus::ok && n != batch)
                    std::abort();
            }
            got.insert(got.end(), values, values + n);
        }
        if (got != expected.values || status != expected.stop || source.unread(in) != text.substr(expected.stop_at))
            std::abort();
    }
    std::int64_t expected_total = std::accumulate(expected.values.begin(), expected.values.end(), std::int64_t{0});
    for (const BlockAdding& adding : block_adders()) {
        if (!adding.runs_here())
            continue;
        ChunkedSource source{text, chunk};
        Input in(ChunkedSource::read, &source);
        std::int64_t total = 0;
        std::size_t added = 0;
        ReadStatus status = ReadStatus::ok;
        while (status == ReadStatus::ok) {
            std::size_t n = 0;
            status = add_wholes_by(adding.add, in, batch + 1, total, n);
            if (status == ReadStatus::ok && n != batch + 1)
                std::abort();
            added += n;
        }
        if (total != expected_total || added != expected.values.size() || status != expected.stop ||
            source.unread(in) != text.substr(expected.stop_at))
            std::abort();
    }
    return 0;
}
