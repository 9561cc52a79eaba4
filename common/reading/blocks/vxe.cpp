// The s390x vector path's kernel: each block's byte classes looked up 16
// bytes at a time and gathered into masks by the z14's bit permute
// (VBPERM), and two numbers converted together in one register, a
// doubleword each, once the digit pairs of each are made in a register
// of its own. Compiled for the z14 (the vector facility and its first
// enhancements) and run only where the kernel says that the CPU has both.
#include "reading/blocks/readers.hpp"

#include "reading/blocks/cpu_paths.hpp"

#ifdef HAVE_VXE_PATH
#if !defined(__VEC__) || !defined(__ARCH__) || __ARCH__ < 12
#error "this file is compiled for the z14's vectors: the build gives it -march=z14 -mzvector -mno-htm"
#endif
#include "reading/blocks/by_halves.hpp"
#include "reading/blocks/walk.hpp"
#include "reading/blocks/windows.hpp"

#include <bit>

#include <vecintrin.h>

namespace {

static_assert(std::endian::native == std::endian::big, "element 0 of a vector is its leftmost, at the lowest address");

using Bytes = __vector unsigned char;
using Halves = __vector unsigned short;
using Words = __vector signed int;
using Doubles = __vector signed long long;

inline Bytes load(const void* p) { return vec_xl(0, static_cast<const unsigned char*>(p)); }

// The 64-bit mask of one class from its four 16-bit parts, bytes 0-15's
// first: each part in the low 16 bits of a register's left doubleword, as
// VBPERM leaves it. Merged by halfwords, then by words, the four come
// together in the right doubleword, the last bytes' on the left.
inline std::uint64_t joined(Bytes gather, const Bytes (&c)[4])
{
    auto part = [&](int i) { return reinterpret_cast<Halves>(vec_bperm_u128(c[i], gather)); };
    auto low32 = reinterpret_cast<__vector unsigned int>(vec_mergeh(part(1), part(0)));
    auto high32 = reinterpret_cast<__vector unsigned int>(vec_mergeh(part(3), part(2)));
    return vec_extract(reinterpret_cast<__vector unsigned long long>(vec_mergel(high32, low32)), 1);
}

struct Vxe {
    // Loaded once, before the walk (windows.hpp's unknown()).
    Bytes by_low = unknown(load(class_nibbles.by_low));
    Bytes by_high = unknown(load(class_nibbles.by_high));
    // What VBPERM gathers: byte m of a bit index picks the bit of 16
    // output bits that stands for 2^(15 - m), counting the register's bits
    // from the left. These take the digit bit (bit 0 of each byte), minus
    // bit (1) and sign bit (2) of the 16 bytes, byte j's to 2^j.
    Bytes digit_bits = unknown(Bytes{120, 112, 104, 96, 88, 80, 72, 64, 56, 48, 40, 32, 24, 16, 8, 0});
    Bytes minus_bits = unknown(digit_bits + 1);
    Bytes sign_bits = unknown(digit_bits + 2);
    // What each step of the conversion weighs the left part by.
    Bytes tens = unknown(vec_splats(static_cast<unsigned char>(10)));
    Bytes hundreds = unknown(vec_splats(static_cast<unsigned char>(100)));
    Halves ten_thousands = unknown(vec_splats(static_cast<unsigned short>(10000)));
    Bytes ones = unknown(vec_splats(static_cast<unsigned char>(1)));
    Halves one_halves = unknown(vec_splats(static_cast<unsigned short>(1)));
    // The numbers of the values in each lane (add()).
    Words numbers0123 = unknown(Words{0, 1, 2, 3});
    Words numbers45 = unknown(Words{4, 5, lane_past_values, lane_past_values});

    // The steps of classify_by_halves (by_halves.hpp), 16 bytes at a
    // time. A byte's classes by its low half (VPERM reads the low five
    // bits of an index, and both tables are the same) and its high half;
    // bytes from 0x80 look up 0 by their high half.
    using Register = Bytes;
    static Bytes register_at(const char* p) { return load(p); }
    Bytes classes_by_low(Bytes x) const { return vec_perm(by_low, by_low, x); }
    Bytes classes_by_high(Bytes x) const { return vec_perm(by_high, by_high, x >> 4); }
    static Bytes least(Bytes a, Bytes b) { return vec_min(a, b); }
    static bool any_zero(Bytes x) { return vec_any_eq(x, vec_splats(static_cast<unsigned char>(0))); }
    void gather(const Bytes (&classes)[4], ByteClasses& c) const
    {
        c.digit = joined(digit_bits, classes);
        c.minus = joined(minus_bits, classes);
        c.sign = joined(sign_bits, classes);
    }

    bool classify(const char* p, ByteClasses& c) const { return classify_by_halves(*this, p, c); }

    // A window's digits as values 0 to 9, most significant first, and
    // the bytes before the number as 0: the saturating subtraction that
    // the instruction set lacks.
    static Bytes digits_of(Window w)
    {
        Bytes keep = load(w.keep);
        return vec_max(load(w.bytes), keep) - keep;
    }

    // Each pair of digits, 10 times the left one and the right one, in
    // the low byte of its halfword: the halfword is 256 times the left
    // one and the right one, and 266 is 10 modulo 256.
    Bytes pairs_of(Bytes digits) const
    {
        return reinterpret_cast<Bytes>(vec_meadd(digits, tens, reinterpret_cast<Halves>(digits)));
    }

    // Two numbers, each in a doubleword, signed. Pairs come to at most 99,
    // fours to 9999, eights to 99999999; the 64-bit sum of the eights,
    // whose low word is the value, does not overflow.
    using Part = Doubles;
    Part part(const Window (&w)[2], std::uint64_t negative) const
    {
        Bytes pairs = vec_pack(reinterpret_cast<Halves>(pairs_of(digits_of(w[0]))),
                               reinterpret_cast<Halves>(pairs_of(digits_of(w[1]))));
        Halves fours = vec_meadd(pairs, hundreds, vec_mulo(pairs, ones));
        auto eights = reinterpret_cast<Words>(vec_meadd(fours, ten_thousands, vec_mulo(fours, one_halves)));
        // (The joins' words read as signed ones, the same bits.)
        Words joins =
            vec_xl(0, reinterpret_cast<const std::int32_t*>(signed_joins[negative_pair(negative, w[0], w[1])]));
        return vec_meadd(eights, joins, vec_mulo(eights, joins));
    }

    // Two windows to a part, three to a group: six values stored, and two that the next group overwrites.
    static constexpr std::size_t windows_per_part = 2, parts_per_group = 3, group_writes = 8;
#if !defined(__clang__)
    // GCC keeps more of the sum's walk in registers with one loop over
    // all of a block's groups (windows.hpp).
    static constexpr bool first_group_apart = false;
#endif

    // The low words of the doublewords, in order.
    void group(const Part (&n)[3], std::uint64_t, std::int32_t* out) const
    {
        vec_xst(vec_pack(n[0], n[1]), 0, out);
        vec_xst(vec_pack(n[2], n[2]), 0, out + 4);
    }

    // In two 64-bit lanes: the same words, those of the first `real`
    // widened.
    using Sum = __vector unsigned long long;

    void add(const Part (&n)[3], std::uint64_t, std::size_t real, Sum& sum) const
    {
        Words reals = vec_splats(static_cast<int>(real));
        Words kept0123 = vec_pack(n[0], n[1]) & reinterpret_cast<Words>(vec_cmpgt(reals, numbers0123));
        Words kept45 = vec_pack(n[2], n[2]) & reinterpret_cast<Words>(vec_cmpgt(reals, numbers45));
        sum += reinterpret_cast<Sum>(vec_unpackh(kept0123)) + reinterpret_cast<Sum>(vec_unpackl(kept0123)) +
               reinterpret_cast<Sum>(vec_unpackh(kept45));
    }
};

} // namespace

constinit const BlockWalk vxe_blocks = walk_of<WindowPath<Vxe>>();
constinit const BlockSums vxe_block_sums = walk_into_total<WindowPath<Vxe>>;
#endif
