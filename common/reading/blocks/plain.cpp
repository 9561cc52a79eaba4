// The plain path, for any CPU: the reference that the faster paths
// compute the same as. Each block's byte classes come from integer
// arithmetic on eight bytes at a time; then each number is converted on
// its own, eight digits at a time, whatever its length.
#include "reading/blocks/readers.hpp"

#include "reading/blocks/bits.hpp"
#include "reading/blocks/byte_classes.hpp"
#include "reading/blocks/cpu_paths.hpp"
#include "reading/blocks/digit_run.hpp"
#include "reading/blocks/layout.hpp"
#include "reading/blocks/walk.hpp"

#include <cstddef>
#include <cstdint>

namespace {

// The value, modulo 2^32, of the `length` digits at q.
std::uint32_t magnitude(const char* q, int length)
{
    using namespace digit_run_detail;
    return length <= 8 ? value_of(load(q), length) : digit_run(q);
}

struct Plain {
    static constexpr int longest_run = any_length;
    static constexpr std::size_t most_written = 0; // the block's own values alone

    // All four classes, white space too: a block is taken where every byte
    // is in one.
    bool classify(const char* p, ByteClasses& c) const
    {
        c = classify_portable(p);
        return every_byte_classed(c);
    }

    std::int32_t* convert(const char* p, const BlockNumbers& b, int carried, std::int32_t* out) const
    {
        std::uint64_t firsts = b.firsts;
        for (std::uint64_t lasts = b.lasts; lasts != 0; lasts &= lasts - 1, firsts &= firsts - 1) {
            int first = lowest_bit(firsts) - carried;
            int last = lowest_bit(lasts);
            carried = 0; // only the first number began before the block
            *out++ = with_sign(magnitude(p + first, last - first + 1), (b.negative >> last) & 1);
        }
        return out;
    }
};

} // namespace

constinit const BlockWalk plain_blocks = walk_of<Plain>();
