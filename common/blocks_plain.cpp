// The plain path, for any CPU: the reference that the faster paths
// compute the same as. Each block's byte classes come from integer
// arithmetic on eight bytes at a time; then each number is converted on
// its own, eight digits at a time.
#include "block_layout.hpp"
#include "block_readers.hpp"
#include "digit_run.hpp"

std::size_t read_blocks_plain(Input& in, std::int32_t* values, std::size_t wanted)
{
    using namespace digit_run_detail;
    const char* p = in.cursor();
    std::size_t got = 0;
    BlockLayout b;
    while (in.limit() - p >= 64 && wanted - got > most_per_block && lay_out(classify_portable(p), b)) {
        for (std::uint64_t firsts = b.firsts, lasts = b.lasts; firsts != 0; firsts &= firsts - 1, lasts &= lasts - 1) {
            int first = lowest_bit(firsts);
            int length = lowest_bit(lasts) - first + 1;
            const char* q = p + first;
            std::uint32_t magnitude = length <= 8 ? value_of(load(q), length) : digit_run(q);
            values[got++] = with_sign(magnitude, (b.negative >> first) & 1);
        }
        p += b.next;
    }
    in.take(p);
    return got;
}
