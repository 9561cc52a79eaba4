#include "divwalk/odd_divisors.hpp"
#include "random_share.hpp"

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

// A walk near 2^31 takes a second: the walks are shared among the cores.
void expect_agreement(const std::vector<std::int32_t>& numbers)
{
    std::vector<std::vector<std::uint32_t>> walked(numbers.size());
    unsigned workers = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            for (std::size_t i = w; i < numbers.size(); i += workers)
                walked[i] = walk(numbers[i]);
        });
    for (auto& t : threads)
        t.join();
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(listed(numbers[i]), walked[i]) << numbers[i];
}

TEST(OddDivisors, AgreesWithTheWalkForEveryNumberUpTo30000)
{
    for (std::int32_t n = -50; n <= 30000; ++n)
        ASSERT_EQ(listed(n), walk(n)) << n;
}

TEST(OddDivisors, AgreesWithTheWalkForRandomNumbersOfEverySize)
{
    std::mt19937 random(2026);
    std::vector<std::int32_t> numbers;
    for (int i = 0, rounds = random_rounds(300); i < rounds; ++i) {
        int bits = 15 + i % 17; // 15 to 31 bits
        numbers.push_back(static_cast<std::int32_t>(random() >> (32 - bits)));
    }
    expect_agreement(numbers);
}

TEST(OddDivisors, AgreesOnSpecialForms)
{
    std::vector<std::int32_t> numbers = {2147483647,
                                         2147483646,
                                         2147483645,
                                         1073741824,
                                         1162261467 /* 3^19 */,
                                         387420489 /* 3^18 */,
                                         2147441940 /* 46340 * 46341 */,
                                         2147395600 /* 46340^2 */,
                                         2147483629 /* the largest prime pair's */,
                                         1073676289 /* 32767^2 */,
                                         654729075 /* many odd divisors */,
                                         2095133040};
    expect_agreement(numbers);
}

} // namespace
