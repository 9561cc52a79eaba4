#include "divwalk/odd_divisors.hpp"
#include "odd_divisors_walked.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

namespace {

// The walk over every candidate from 2 to number - 1, one trial division
// each (the even candidates can never print, so they are passed over).
std::vector<std::uint32_t> walk(std::int32_t number)
{
    std::vector<std::uint32_t> found;
    for (std::int32_t candidate = 3; candidate < number; candidate += 2)
        if (number % candidate == 0)
            found.push_back(static_cast<std::uint32_t>(candidate));
    return found;
}

std::vector<std::uint32_t> listed(std::int32_t number)
{
    OddDivisors d(number);
    return {d.begin(), d.end()};
}

// How many, and a hash of them in order, as odd_divisors_walked.hpp keeps
// the walk's divisors.
Walked summed(std::int32_t number, const std::vector<std::uint32_t>& divisors)
{
    Walked w{number, static_cast<std::uint32_t>(divisors.size()), 14695981039346656037ull};
    for (std::uint32_t d : divisors)
        for (int byte = 0; byte < 4; ++byte)
            w.hash = (w.hash ^ ((d >> (8 * byte)) & 0xff)) * 1099511628211ull;
    return w;
}

void expect_walked(const Walked& expected, const Walked& got)
{
    EXPECT_EQ(got.count, expected.count) << expected.number;
    EXPECT_EQ(got.hash, expected.hash) << expected.number;
}

template <std::size_t n>
void expect_listed_as_walked(const Walked (&table)[n])
{
    for (const Walked& w : table)
        expect_walked(w, summed(w.number, listed(w.number)));
}

TEST(OddDivisors, AgreesWithTheWalkForEveryNumberUpTo30000)
{
    for (std::int32_t n = -50; n <= 30000; ++n)
        ASSERT_EQ(listed(n), walk(n)) << n;
}

TEST(OddDivisors, AgreesWithTheWalkForRandomNumbersOfEverySize) { expect_listed_as_walked(random_walked); }

TEST(OddDivisors, AgreesOnSpecialForms) { expect_listed_as_walked(special_walked); }

// The walks of the two tables, again: a walk near 2^31 takes a second,
// and they are shared among the cores. Under an emulator, where one takes
// minutes, the rows of numbers below 2^24: the others are facts of
// arithmetic, the same on every CPU, checked where the tests run natively.
TEST(OddDivisors, TablesHoldWhatTheWalkFinds)
{
#ifdef TESTS_UNDER_EMULATOR
    constexpr std::int32_t walked_below = 1 << 24;
#else
    constexpr std::int32_t walked_below = 2147483647;
#endif
    std::mt19937 random(2026);
    std::vector<Walked> rows(std::begin(random_walked), std::end(random_walked));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int bits = 15 + static_cast<int>(i % 17); // 15 to 31 bits
        ASSERT_EQ(rows[i].number, static_cast<std::int32_t>(random() >> (32 - bits))) << "row " << i;
    }
    rows.insert(rows.end(), std::begin(special_walked), std::end(special_walked));
    std::vector<Walked> walked(rows.size());
    unsigned workers = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            for (std::size_t i = w; i < rows.size(); i += workers)
                if (rows[i].number < walked_below)
                    walked[i] = summed(rows[i].number, walk(rows[i].number));
        });
    for (auto& t : threads)
        t.join();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].number < walked_below)
            expect_walked(rows[i], walked[i]);
}

} // namespace
