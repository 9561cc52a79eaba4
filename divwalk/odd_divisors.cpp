#include "divwalk/odd_divisors.hpp"

#include <algorithm>
#include <bit>

OddDivisors::OddDivisors(std::int32_t number)
{
    if (number < 3)
        return; // no candidate to walk over
    std::uint32_t n = static_cast<std::uint32_t>(number);
    std::uint32_t odd_part = n >> std::countr_zero(n);

    // Every divisor of the odd part, built up prime by prime.
    divisors_[0] = 1;
    count_ = 1;
    auto take_prime = [&](std::uint32_t prime, std::uint32_t& rest) {
        std::size_t before = count_;
        for (std::uint64_t power = prime; rest % prime == 0; power *= prime) {
            rest /= prime;
            for (std::size_t i = 0; i < before; ++i)
                divisors_[count_++] = static_cast<std::uint32_t>(divisors_[i] * power);
        }
    };
    std::uint32_t rest = odd_part;
    for (std::uint32_t p = 3; p <= rest / p; p += 2)
        if (rest % p == 0)
            take_prime(p, rest);
    if (rest > 1)
        take_prime(rest, rest);

    // A heap sort, not std::sort: LLVM's C++ library has std::sort of
    // unsigned numbers in its shared library, which divwalk would then load.
    std::make_heap(divisors_, divisors_ + count_);
    std::sort_heap(divisors_, divisors_ + count_);
    // Drop 1, and the number itself where it is odd.
    std::uint32_t* last = divisors_ + count_;
    if (last[-1] == n)
        --last;
    std::copy(divisors_ + 1, last, divisors_);
    count_ = static_cast<std::size_t>(last - divisors_) - 1;
}
