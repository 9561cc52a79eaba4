#include "text/decimal_digits.hpp"

#include <bit>
#include <cstring>
#include <utility>

namespace {

// An unsigned big number in base 10^9, least significant limb first.
// The largest needed is under 2^53 * 5^1074 (the digits of the smallest
// doubles), 767 decimal digits: 86 limbs.
class BigDecimal {
public:
    explicit BigDecimal(std::uint64_t value)
    {
        while (value != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(value % base);
            value /= base;
        }
    }

    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product % base);
            carry = product / base;
        }
        while (carry != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(carry % base);
            carry /= base;
        }
    }

    void multiply_power(std::uint32_t factor, int largest_power, std::uint32_t largest, int power)
    {
        for (; power >= largest_power; power -= largest_power)
            multiply(largest);
        while (power-- > 0)
            multiply(factor);
    }

    // All the digits, most significant first, without leading zeros.
    int write(char* out) const
    {
        int n = 0;
        for (std::uint32_t v = limbs_[size_ - 1]; v != 0; v /= 10)
            out[n++] = static_cast<char>('0' + v % 10);
        for (int a = 0, b = n - 1; a < b; ++a, --b)
            std::swap(out[a], out[b]);
        for (int i = size_ - 2; i >= 0; --i) {
            for (int k = 8, v = static_cast<int>(limbs_[i]); k >= 0; --k, v /= 10)
                out[n + k] = static_cast<char>('0' + v % 10);
            n += 9;
        }
        return n;
    }

    static constexpr int max_limbs = 86;
    static constexpr int max_digits = max_limbs * 9;

private:
    static constexpr std::uint32_t base = 1000000000;
    std::uint32_t limbs_[max_limbs] = {};
    int size_ = 0;
};

} // namespace

SignificantDigits significant_digits(double magnitude)
{
    std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    int biased = static_cast<int>(bits >> 52 & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0)
        mantissa |= std::uint64_t{1} << 52;
    int power2 = (biased != 0 ? biased : 1) - 1075; // value = mantissa * 2^power2

    // m * 2^p is m * 2^p exactly for p >= 0; for p < 0 it is
    // m * 5^-p / 10^-p, so its digits are those of m * 5^-p.
    BigDecimal n(mantissa);
    int scale = 0;
    if (power2 >= 0) {
        n.multiply_power(2, 29, 1u << 29, power2);
    } else {
        n.multiply_power(5, 13, 1220703125u, -power2);
        scale = -power2;
    }

    char all[BigDecimal::max_digits];
    int count = n.write(all);
    SignificantDigits d;
    std::memset(d.digits, '0', sizeof d.digits);
    std::memcpy(d.digits, all, count < 18 ? count : 18);
    d.exponent = count - 1 - scale;
    return d;
}
