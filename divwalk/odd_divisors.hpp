#pragma once
#include <cstddef>
#include <cstdint>

// The odd divisors of a number that lie strictly between 1 and the
// number, in increasing order: those that a walk over every candidate
// from 2 to number - 1 finds, found instead from the number's prime
// factors.
class OddDivisors {
public:
    explicit OddDivisors(std::int32_t number);

    const std::uint32_t* begin() const { return divisors_; }
    const std::uint32_t* end() const { return divisors_ + count_; }
    std::size_t size() const { return count_; }

private:
    // No number below 2^32 has more than 1344 divisors.
    std::uint32_t divisors_[1344];
    std::size_t count_ = 0;
};
