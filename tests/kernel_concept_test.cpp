#include "reading/blocks/byte_classes.hpp"
#include "reading/blocks/layout.hpp"
#include "reading/blocks/readers.hpp"
#include "reading/blocks/walk.hpp"
#include "reading/blocks/windows.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// A kernel in plain arithmetic: each number's window weighed digit by
// digit. What the vector kernels promise, kept by one that any CPU runs,
// at any count of windows to a part and of parts to a group.
template <std::size_t Windows, std::size_t Parts>
struct PlainKernelOf {
    static constexpr std::size_t windows_per_part = Windows, parts_per_group = Parts, group_writes = Windows * Parts;

    bool classify(const char* p, ByteClasses& c) const
    {
        c = classify_portable(p);
        return every_byte_classed(c);
    }

    struct Part {
        std::uint32_t values[Windows];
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

    Part part(const Window (&w)[Windows], std::uint64_t negative) const
    {
        Part n{};
        for (std::size_t i = 0; i < Windows; ++i)
            n.values[i] = value_of(w[i], negative);
        return n;
    }

    void group(const Part (&n)[Parts], std::uint64_t, std::int32_t* out) const
    {
        for (const Part& part : n)
            for (std::uint32_t value : part.values)
                *out++ = static_cast<std::int32_t>(value);
    }

    using Sum = std::int64_t;

    void add(const Part (&n)[Parts], std::uint64_t, std::size_t real, Sum& sum) const
    {
        std::int32_t values[Windows * Parts];
        group(n, 0, values);
        for (std::size_t i = 0; i < real && i < Windows * Parts; ++i)
            sum += values[i];
    }
};

// As the kernels for 128-bit registers are; as RISC-V V's is; one part
// to a group.
using PlainKernel = PlainKernelOf<2, 3>;
static_assert(Kernel<PlainKernel> && Kernel<PlainKernelOf<1, 8>> && Kernel<PlainKernelOf<4, 1>>);

// Kernels that break one promise each, which the concept refuses, not
// the conversion that would use them.
struct GroupReturnsADouble : PlainKernel {
    double group(const Part (&)[3], std::uint64_t, std::int32_t*) const { return 0; }
};
static_assert(!Kernel<GroupReturnsADouble>);

struct ClassifyReturnsAnInt : PlainKernel {
    int classify(const char*, ByteClasses&) const { return 1; }
};
static_assert(!Kernel<ClassifyReturnsAnInt>);

struct PartThatCannotBeCopied : PlainKernel {
    struct Part {
        Part() = default;
        Part(const Part&) = delete;
    };
    Part part(const Window (&)[2], std::uint64_t) const { return {}; }
    void group(const Part (&)[3], std::uint64_t, std::int32_t*) const {}
};
static_assert(!Kernel<PartThatCannotBeCopied>);

struct PartOfAnotherType : PlainKernel {
    long part(const Window (&)[2], std::uint64_t) const { return 0; }
};
static_assert(!Kernel<PartOfAnotherType>);

// A part() or group() that takes another count than the kernel says.
struct PartOfOtherWindows : PlainKernel {
    Part part(const Window (&)[3], std::uint64_t) const { return {}; }
};
static_assert(!Kernel<PartOfOtherWindows>);

struct GroupOfOtherParts : PlainKernel {
    void group(const Part (&)[2], std::uint64_t, std::int32_t*) const {}
};
static_assert(!Kernel<GroupOfOtherParts>);

struct NoWindowsToAPart : PlainKernel {
    static constexpr std::size_t windows_per_part = 0;
};
static_assert(!Kernel<NoWindowsToAPart>);

struct NoPartsToAGroup : PlainKernel {
    static constexpr std::size_t parts_per_group = 0;
};
static_assert(!Kernel<NoPartsToAGroup>);

struct CountThatIsNoConstant : PlainKernel {
    static inline std::size_t parts_per_group = 3;
};
static_assert(!Kernel<CountThatIsNoConstant>);

// A kernel that signs numbers by the block's negative mask needs say
// nothing of signs; another takes what its signs() makes.
struct SignsOfItsOwn : PlainKernel {
    struct Signs {
        std::uint64_t negative;
    };
    Signs signs(const BlockNumbers& b) const { return {b.negative}; }
    Part part(const Window (&w)[2], const Signs& s) const { return PlainKernel::part(w, s.negative); }
    void group(const Part (&n)[3], Signs&, std::int32_t* out) const { PlainKernel::group(n, 0, out); }
    void add(const Part (&n)[3], Signs&, std::size_t real, Sum& sum) const { PlainKernel::add(n, 0, real, sum); }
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
    Part part(const Window (&)[2], const Signs&) const { return {}; }
    void group(const Part (&)[3], Signs&, std::int32_t*) const {}
};
static_assert(!Kernel<SignsThatCannotBeCopied>);

struct GroupWritesFewerThanItsNumbers : PlainKernel {
    static constexpr std::size_t group_writes = 5;
};
static_assert(!Kernel<GroupWritesFewerThanItsNumbers>);

struct NoBoundOnWhatGroupWrites {
    static constexpr std::size_t windows_per_part = 2, parts_per_group = 3;
    bool classify(const char* p, ByteClasses& c) const { return PlainKernel{}.classify(p, c); }
    using Part = PlainKernel::Part;
    Part part(const Window (&w)[2], std::uint64_t s) const { return PlainKernel{}.part(w, s); }
    void group(const Part (&n)[3], std::uint64_t s, std::int32_t* out) const { PlainKernel{}.group(n, s, out); }
    using Sum = PlainKernel::Sum;
    void add(const Part (&n)[3], std::uint64_t s, std::size_t real, Sum& sum) const
    {
        PlainKernel{}.add(n, s, real, sum);
    }
};
static_assert(!Kernel<NoBoundOnWhatGroupWrites>);

struct BoundThatIsNoConstant : PlainKernel {
    static inline std::size_t group_writes = 8;
};
static_assert(!Kernel<BoundThatIsNoConstant>);

// An add() that returns something, or takes another sum than the
// kernel's, or a sum that does not start as zero.
struct AddReturnsABool : PlainKernel {
    bool add(const Part (&)[3], std::uint64_t, std::size_t, Sum&) const { return true; }
};
static_assert(!Kernel<AddReturnsABool>);

struct AddIntoAnotherSum : PlainKernel {
    void add(const Part (&)[3], std::uint64_t, std::size_t, double&) const {}
};
static_assert(!Kernel<AddIntoAnotherSum>);

struct SumThatCannotBeMade : PlainKernel {
    struct Sum {
        explicit Sum(int);
    };
    void add(const Part (&)[3], std::uint64_t, std::size_t, Sum&) const {}
};
static_assert(!Kernel<SumThatCannotBeMade>);

// The conversion over the plain kernel, in each shape, reads what the
// plain path reads: the same values, and the same end; and adding them
// up, the sum of those values, of each group the values of the block's
// numbers alone.
TEST(KernelConversion, ReadsAsThePlainPath)
{
    constexpr BlockWalk by_plain_kernels[] = {walk_of<WindowPath<PlainKernel>>(),
                                              walk_of<WindowPath<PlainKernelOf<1, 8>>>(),
                                              walk_of<WindowPath<PlainKernelOf<4, 1>>>()};
    constexpr BlockSums sums_by_plain_kernels[] = {walk_into_total<WindowPath<PlainKernel>>,
                                                   walk_into_total<WindowPath<PlainKernelOf<1, 8>>>,
                                                   walk_into_total<WindowPath<PlainKernelOf<4, 1>>>};
    std::mt19937 random(42);
    for (int round = 0; round < 3000; ++round) {
        const BlockWalk& by_plain_kernel = by_plain_kernels[round % 3];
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
        BlocksAdded added = sums_by_plain_kernels[round % 3](start, limit, text.size());
        ASSERT_EQ(added.end, plainly.end) << text;
        ASSERT_EQ(added.added, expected.size()) << text;
        ASSERT_EQ(added.total, std::accumulate(expected.begin(), expected.end(), std::int64_t{0})) << text;
    }
}

} // namespace
