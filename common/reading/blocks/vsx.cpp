// The VSX path's kernel, for 64-bit little-endian POWER: each block's
// byte classes looked up 16 bytes at a time and their bits gathered by
// vgbbd, and two numbers converted in each register. Compiled for
// POWER8, which every 64-bit little-endian POWER system has: always
// taken there.
#include "reading/blocks/readers.hpp"

#include "reading/blocks/cpu_paths.hpp"

#ifdef HAVE_VSX_PATH
#if !defined(__VSX__) || !defined(__POWER8_VECTOR__)
#error "this file is compiled for POWER8's vector instructions: the build gives it -mcpu=power8"
#endif
#include "reading/blocks/by_halves.hpp"
#include "reading/blocks/walk.hpp"
#include "reading/blocks/windows.hpp"

#include <altivec.h>
#include <bit>

namespace {

static_assert(std::endian::native == std::endian::little, "vector element i is byte i of memory");

// Vector elements are numbered as the intrinsics number them on a
// little-endian CPU: element i of a vector that vec_xst stores is the
// i-th in memory.
using U8 = __vector unsigned char;
using U16 = __vector unsigned short;
using U32 = __vector unsigned int;
using U64 = __vector unsigned long long;
using S32 = __vector signed int;

// 16 bytes at p, as lxvd2x loads them on a little-endian CPU: its two
// doublewords swapped, byte i of memory in element i ^ 8. (The
// intrinsics' loads in memory order add a swap of the doublewords on
// POWER8.) The lanes of a vector loaded so and of one stored by store()
// meet the same bytes of memory.
inline U8 load(const void* p) { return reinterpret_cast<U8>(vec_xl_be(0, static_cast<const unsigned long long*>(p))); }

inline void store(U32 v, void* p) { vec_xst_be(reinterpret_cast<U64>(v), 0, static_cast<unsigned long long*>(p)); }

// A selector for vec_perm as the kernel holds it: complemented. On a
// little-endian CPU vec_perm and vec_permxor complement their selector
// themselves (the instructions number bytes from the other end); given
// one written as a complement, the compiler drops the two.
template <typename... Bytes>
inline U8 complemented(Bytes... bytes)
{
    U8 v = {static_cast<unsigned char>(bytes)...};
    return ~v;
}

// The class tables with their entries in reverse, so that a lookup by
// the complement of a byte's half finds that half's entry.
constexpr ClassNibbles reversed_nibbles = [] {
    ClassNibbles r{};
    for (int i = 0; i < 16; ++i) {
        r.by_low[i] = class_nibbles.by_low[15 - i];
        r.by_high[i] = class_nibbles.by_high[15 - i];
    }
    return r;
}();

// Entry [s] is -1 for value i where bit i of s is set, else 1: the signs
// of six values, and of two after them that are never negative.
struct SignRows {
    std::int32_t rows[64][8];
};
constexpr SignRows sign_rows = [] {
    SignRows r{};
    for (int s = 0; s < 64; ++s)
        for (int i = 0; i < 8; ++i)
            r.rows[s][i] = i < 6 && ((s >> i) & 1) != 0 ? -1 : 1;
    return r;
}();

constexpr std::int32_t value_numbers[8] = {0, 1, 2, 3, 4, 5, lane_past_values, lane_past_values};

struct Vsx {
    // Made once, before the walk over the blocks, and kept in registers
    // (windows.hpp's unknown()).
    U8 by_low = unknown(vec_xl(0, reversed_nibbles.by_low));
    U8 by_high = unknown(vec_xl(0, reversed_nibbles.by_high));
    U8 zero = unknown(vec_splats(static_cast<unsigned char>(0)));
    // The classes' bits gathered (gather). vgbbd transposes the bits
    // of each doubleword: its byte 7 takes the top bit (digit) of each
    // of the eight bytes, byte 6 the next (minus), byte 5 the next
    // (sign). Loaded swapped, the first doubleword of 16 bytes gives its
    // bits in bytes 15, 14 and 13, the second in 7, 6 and 5. From two
    // such vectors, gather_bytes takes the digits of their doublewords
    // 0 to 3, then the minus signs, then the signs; from two of those,
    // digits_and_minus makes the 64 digits' bits doubleword 1 and the
    // minus signs' doubleword 0, and signs_only the signs' doubleword 1.
    U8 gather_bytes = unknown(complemented(15, 7, 31, 23, 14, 6, 30, 22, 13, 5, 29, 21, 0, 0, 0, 0));
    U8 digits_and_minus = unknown(complemented(4, 5, 6, 7, 20, 21, 22, 23, 0, 1, 2, 3, 16, 17, 18, 19));
    U8 signs_only = unknown(complemented(0, 0, 0, 0, 0, 0, 0, 0, 8, 9, 10, 11, 24, 25, 26, 27));
    // What each step of the conversion weighs by: a halfword of two
    // digits, the later one in its high byte, times 2561 holds their
    // pair (10 for the earlier digit) in its high byte; two pairs in a
    // word, 100 for the earlier; two fours, 10000 for the earlier.
    U16 pair_weight = unknown(vec_splats(static_cast<unsigned short>(2561)));
    U8 four_weights = unknown(U8{0, 100, 0, 1, 0, 100, 0, 1, 0, 100, 0, 1, 0, 100, 0, 1});
    U16 eight_weights = unknown(U16{10000, 1, 10000, 1, 10000, 1, 10000, 1});
    U32 high_weight = unknown(vec_splats(100000000u));
    // The numbers of the values in each lane, as store() puts them in
    // memory (add()).
    S32 numbers0123 = unknown(reinterpret_cast<S32>(load(value_numbers)));
    S32 numbers45 = unknown(reinterpret_cast<S32>(load(value_numbers + 4)));

    // The bytes of a and then b (0 to 31) that a held selector names.
    static U8 permuted(U8 a, U8 b, U8 complemented_selector) { return vec_perm(a, b, ~complemented_selector); }

    // The steps of classify_by_halves (by_halves.hpp), 16 bytes at a
    // time. Each byte is looked up by its complement, in the reversed
    // tables: by its low half (vec_perm takes five bits of the index,
    // from the table given twice), and by its high one (vec_permxor takes
    // the high half to index its first table, the low half its second:
    // zeros).
    using Register = U8;
    static U8 register_at(const char* p) { return ~load(p); }
    U8 classes_by_low(U8 x) const { return vec_perm(by_low, by_low, x); }
    U8 classes_by_high(U8 x) const { return vec_permxor(by_high, zero, x); }
    static U8 least(U8 a, U8 b) { return vec_min(a, b); }
    bool any_zero(U8 x) const { return vec_any_eq(x, zero); }
    void gather(const U8 (&classes)[4], ByteClasses& c) const
    {
        U8 gathered01 = permuted(vec_gb(classes[0]), vec_gb(classes[1]), gather_bytes);
        U8 gathered23 = permuted(vec_gb(classes[2]), vec_gb(classes[3]), gather_bytes);
        auto masks = reinterpret_cast<U64>(permuted(gathered01, gathered23, digits_and_minus));
        c.digit = vec_extract(masks, 1);
        c.minus = vec_extract(masks, 0);
        c.sign = vec_extract(reinterpret_cast<U64>(permuted(gathered01, gathered23, signs_only)), 1);
    }

    bool classify(const char* p, ByteClasses& c) const { return classify_by_halves(*this, p, c); }

    // A window's digits as values 0 to 9, and the bytes before the number
    // as 0; in words, its fours of digits 8-11, 12-15, 0-3 and 4-7.
    // Pairs come to at most 99, fours to 9999.
    U32 fours_of(Window w) const
    {
        U8 digits = vec_subs(load(w.bytes), load(w.keep));
        U16 pairs = vec_mladd(reinterpret_cast<U16>(digits), pair_weight, reinterpret_cast<U16>(zero));
        return vec_msum(reinterpret_cast<U8>(pairs), four_weights, reinterpret_cast<U32>(zero));
    }

    // Two numbers of up to 16 digits each: the low and the high eight of
    // each (a doubleword), the first number's first; and where their last
    // digits lie.
    struct Part {
        U32 eights;
        std::uint64_t lasts;
    };

    Part part(const Window (&w)[2], std::uint64_t) const
    {
        U16 fours = vec_pack(fours_of(w[0]), fours_of(w[1]));
        return {vec_msum(fours, eight_weights, reinterpret_cast<U32>(zero)),
                static_cast<std::uint64_t>(w[0].last) | static_cast<std::uint64_t>(w[1].last) << 8};
    }

    // Each number's high eight times 10^8 plus the doubleword of its two
    // eights: its value modulo 2^32 in the low word.
    U64 magnitudes(Part n) const { return vec_mulo(n.eights, high_weight) + reinterpret_cast<U64>(n.eights); }

    // Two windows to a part, three to a group: six values stored, and two that the next group overwrites.
    static constexpr std::size_t windows_per_part = 2, parts_per_group = 3, group_writes = 8;

    // The six values and two more, as store() puts them in memory: values
    // 0 to 3, and values 4 and 5 twice.
    struct Values {
        U32 values0123, values45;
    };

    Values values_of(const Part (&n)[3], std::uint64_t negative) const
    {
        // The six numbers' signs, gathered by bpermd: byte k of its index
        // (from the low end) names the bit, counted from the top, that bit
        // k of the result takes: 63 - last, which is last ^ 63; none from
        // 64 on, for the two bytes above the six and for the windows after
        // the block's last number (at 64).
        std::uint64_t lasts = n[0].lasts | n[1].lasts << 16 | n[2].lasts << 32;
        auto s = static_cast<std::uint64_t>(
            __builtin_bpermd(static_cast<long long>(lasts ^ 0xffff3f3f3f3f3f3f), static_cast<long long>(negative)));
        const std::int32_t* sign = sign_rows.rows[s];
        // The low words of the numbers as store() puts them in memory, in
        // the order 0 to 3 (of one part, 0 and 1 twice).
        U32 magnitudes0123 = vec_pack(magnitudes(n[1]), magnitudes(n[0]));
        U32 magnitudes45 = vec_pack(magnitudes(n[2]), magnitudes(n[2]));
        return {magnitudes0123 * reinterpret_cast<U32>(load(sign)),
                magnitudes45 * reinterpret_cast<U32>(load(sign + 4))};
    }

    void group(const Part (&n)[3], std::uint64_t negative, std::int32_t* out) const
    {
        auto [values0123, values45] = values_of(n, negative);
        store(values0123, out);
        store(values45, out + 4);
    }

    // In two 64-bit lanes, each value widened into one of them.
    using Sum = U64;

    void add(const Part (&n)[3], std::uint64_t negative, std::size_t real, Sum& sum) const
    {
        auto [values0123, values45] = values_of(n, negative);
        S32 reals = vec_splats(static_cast<int>(real));
        auto kept0123 =
            reinterpret_cast<S32>(vec_and(values0123, reinterpret_cast<U32>(vec_cmpgt(reals, numbers0123))));
        auto kept45 = reinterpret_cast<S32>(vec_and(values45, reinterpret_cast<U32>(vec_cmpgt(reals, numbers45))));
        sum += reinterpret_cast<U64>(vec_unpackh(kept0123)) + reinterpret_cast<U64>(vec_unpackl(kept0123)) +
               reinterpret_cast<U64>(vec_unpackh(kept45)) + reinterpret_cast<U64>(vec_unpackl(kept45));
    }
};

} // namespace

constinit const BlockWalk vsx_blocks = walk_of<WindowPath<Vsx>>();
constinit const BlockSums vsx_block_sums = walk_into_total<WindowPath<Vsx>>;
#endif
