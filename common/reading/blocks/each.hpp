#pragma once
#include "reading/blocks/bits.hpp"
#include "reading/blocks/byte_classes.hpp"
#include "reading/blocks/digit_run.hpp"
#include "reading/blocks/layout.hpp"

#include <cstddef>
#include <cstdint>

// A path (walk.hpp) that finds all four byte classes with classes(p) and
// converts each number on its own with magnitude(q, length): the value,
// modulo 2^32, of the `length` digits at q.
template <ByteClasses (*classes)(const char*), std::uint32_t (*magnitude)(const char*, int)>
struct EachPath {
    static constexpr int longest_run = any_length;
    static constexpr std::size_t most_written = 0; // the block's own values alone

    bool classify(const char* p, ByteClasses& c) const
    {
        c = classes(p);
        return every_byte_classed(c);
    }

    std::int32_t* convert(const char* p, const BlockNumbers& b, std::ptrdiff_t carried, std::int32_t* out) const
    {
        for_each_value(p, b, carried, [&](std::int32_t value) { *out++ = value; });
        return out;
    }

    struct Total {
        std::int64_t sum;
        std::int64_t value() const { return sum; }
    };

    std::size_t add(const char* p, const BlockNumbers& b, std::ptrdiff_t carried, Total& total) const
    {
        std::size_t added = 0;
        for_each_value(p, b, carried, [&](std::int32_t value) {
            total.sum += value;
            ++added;
        });
        return added;
    }

    template <typename Take>
    static void for_each_value(const char* p, const BlockNumbers& b, std::ptrdiff_t carried, Take take)
    {
        std::uint64_t firsts = b.firsts;
        for (std::uint64_t lasts = b.lasts; lasts != 0; lasts &= lasts - 1, firsts &= firsts - 1) {
            auto first = static_cast<int>(lowest_bit(firsts) - carried);
            auto last = static_cast<int>(lowest_bit(lasts));
            carried = 0; // only the first number began before the block
            take(with_sign(magnitude(p + first, last - first + 1), (b.negative >> last) & 1));
        }
    }
};
