#include "reading/blocks/byte_classes.hpp"
#include "reading/blocks/layout.hpp"
#include "reading/blocks/readers.hpp"
#include "reading/blocks/walk.hpp"
#include "reading/blocks/windows.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// A kernel in plain arithmetic: each number's window weighed digit by
// digit. What the vector kernels promise, kept by one that any CPU runs.
struct PlainKernel {
    static constexpr std::size_t six_writes = 6;

    bool classify(const char* p, ByteClasses& c) const
    {
        c = classify_portable(p);
        return every_byte_classed(c);
    }

    struct Two {
        std::uint32_t first, second;
    };

    static std::uint32_t value_of(Window w, std::uint64_t negative)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < window_digits; ++i) {
            auto byte = static_cast<unsigned char>(w.bytes[i]);
            value = value * 10 + (byte > w.keep[i] ? byte - w.keep[i] : 0u);
        }
        return (negative >> (w.last & 63)) & 1 ? 0u - value : value;
    }

    Two two(Window first, Window second, std::uint64_t negative) const
    {
        return {value_of(first, negative), value_of(second, negative)};
    }

    void six(Two n01, Two n23, Two n45, std::uint64_t, std::int32_t* out) const
    {
        const Two twos[] = {n01, n23, n45};
        for (int i = 0; i < 3; ++i) {
            out[2 * i] = static_cast<std::int32_t>(twos[i].first);
            out[2 * i + 1] = static_cast<std::int32_t>(twos[i].second);
        }
    }
};

static_assert(Kernel<PlainKernel>);

// Kernels that break one promise each, which the concept refuses, not
// the conversion that would use them.
struct SixReturnsADouble : PlainKernel {
    double six(Two, Two, Two, std::uint64_t, std::int32_t*) const { return 0; }
};
static_assert(!Kernel<SixReturnsADouble>);

struct ClassifyReturnsAnInt : PlainKernel {
    int classify(const char*, ByteClasses&) const { return 1; }
};
static_assert(!Kernel<ClassifyReturnsAnInt>);

struct TwoThatCannotBeCopied : PlainKernel {
    struct Two {
        Two() = default;
        Two(const Two&) = delete;
    };
    Two two(Window, Window, std::uint64_t) const { return {}; }
    void six(const Two&, const Two&, const Two&, std::uint64_t, std::int32_t*) const {}
};
static_assert(!Kernel<TwoThatCannotBeCopied>);

struct TwoOfAnotherType : PlainKernel {
    long two(Window, Window, std::uint64_t) const { return 0; }
};
static_assert(!Kernel<TwoOfAnotherType>);

// A kernel that signs numbers by the block's negative mask needs say
// nothing of signs; another takes what its signs() makes.
struct SignsOfItsOwn : PlainKernel {
    struct Signs {
        std::uint64_t negative;
    };
    Signs signs(const BlockNumbers& b) const { return {b.negative}; }
    Two two(Window first, Window second, const Signs& s) const { return PlainKernel::two(first, second, s.negative); }
    void six(Two n01, Two n23, Two n45, Signs&, std::int32_t* out) const { PlainKernel::six(n01, n23, n45, 0, out); }
};
static_assert(Kernel<SignsOfItsOwn>);

struct SignsOfAnotherType : SignsOfItsOwn {
    int signs(const BlockNumbers&) const { return 0; }
};
static_assert(!Kernel<SignsOfAnotherType>);

struct SignsThatCannotBeCopied : PlainKernel {
    struct Signs {
        Signs() = default;
        Signs(const Signs&) = delete;
    };
    Signs signs(const BlockNumbers&) const { return {}; }
    Two two(Window, Window, const Signs&) const { return {}; }
    void six(Two, Two, Two, Signs&, std::int32_t*) const {}
};
static_assert(!Kernel<SignsThatCannotBeCopied>);

struct SixWritesFewerThanSix : PlainKernel {
    static constexpr std::size_t six_writes = 4;
};
static_assert(!Kernel<SixWritesFewerThanSix>);

struct NoBoundOnWhatSixWrites {
    bool classify(const char* p, ByteClasses& c) const { return PlainKernel{}.classify(p, c); }
    using Two = PlainKernel::Two;
    Two two(Window first, Window second, std::uint64_t s) const { return PlainKernel{}.two(first, second, s); }
    void six(Two n01, Two n23, Two n45, std::uint64_t s, std::int32_t* out) const
    {
        PlainKernel{}.six(n01, n23, n45, s, out);
    }
};
static_assert(!Kernel<NoBoundOnWhatSixWrites>);

struct BoundThatIsNoConstant : PlainKernel {
    static inline std::size_t six_writes = 8;
};
static_assert(!Kernel<BoundThatIsNoConstant>);

// The conversion over the plain kernel reads what the plain path reads:
// the same values, and the same end.
TEST(KernelConversion, ReadsAsThePlainPath)
{
    constexpr BlockWalk by_plain_kernel = walk_of<WindowPath<PlainKernel>>();
    std::mt19937 random(42);
    for (int round = 0; round < 2000; ++round) {
        std::string text(16, ' '); // room before the first window
        int numbers = 1 + static_cast<int>(random() % 60);
        for (int n = 0; n < numbers; ++n) {
            text += random() % 3 ? " " : "\n ";
            if (random() % 2)
                text += '-';
            int digits = random() % 20 == 0 ? 11 + static_cast<int>(random() % 6) : 1 + static_cast<int>(random() % 10);
            for (int d = 0; d < digits; ++d)
                text += static_cast<char>('0' + random() % 10);
        }
        text += " x";
        const char* start = text.data() + 16;
        const char* limit = text.data() + text.size();
        std::vector<std::int32_t> expected(text.size()), got(text.size());
        BlocksRead plainly = plain_blocks.walk(start, limit, expected.data(), expected.data() + expected.size());
        BlocksRead read = by_plain_kernel.walk(start, limit, got.data(), got.data() + got.size());
        ASSERT_EQ(read.end, plainly.end) << text;
        ASSERT_EQ(read.values_end - got.data(), plainly.values_end - expected.data()) << text;
        expected.resize(static_cast<std::size_t>(plainly.values_end - expected.data()));
        got.resize(expected.size());
        ASSERT_EQ(got, expected) << text;
    }
}

} // namespace
