#pragma once
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// An independent reading of a single-precision number's text (as "%f"
// takes it: sign, digits, point, exponent; an e without digits adds
// nothing), rounded to the nearest float, ties to even: the decimal value
// D x 10^E as an exact ratio of big integers, divided by hand. Beyond the
// range it is an infinity, under half the smallest subnormal a zero, of
// the text's sign. Plain and slow, and needing nothing of the C++ library
// that some have not got (from_chars for floats): it is checked against
// from_chars where the library has one.
namespace single_reference_detail {

// A natural number, 32 bits a word, the lowest first.
using Big = std::vector<std::uint32_t>;

inline void trim(Big& a)
{
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

inline Big times(Big a, std::uint32_t m, std::uint32_t add = 0)
{
    std::uint64_t carry = add;
    for (std::uint32_t& w : a) {
        carry += std::uint64_t{w} * m;
        w = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0)
        a.push_back(static_cast<std::uint32_t>(carry));
    trim(a);
    return a;
}

inline Big shifted(Big a, int bits) // a * 2^bits
{
    a.insert(a.begin(), static_cast<std::size_t>(bits / 32), 0);
    return times(std::move(a), std::uint32_t{1} << (bits % 32));
}

inline int compare(const Big& a, const Big& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

inline Big minus(Big a, const Big& b) // a - b, b <= a
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t d = std::int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
        borrow = d < 0;
        a[i] = static_cast<std::uint32_t>(d + (borrow << 32));
    }
    trim(a);
    return a;
}

inline int bit_length(const Big& a)
{
    if (a.empty())
        return 0;
    int top = 0;
    for (std::uint32_t w = a.back(); w != 0; w >>= 1)
        ++top;
    return static_cast<int>(32 * (a.size() - 1)) + top;
}

} // namespace single_reference_detail

inline float single_reference(const std::string& text)
{
    using namespace single_reference_detail;
    std::size_t i = 0;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    std::string digits;
    long long exponent = 0;
    bool point = false;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || (text[i] == '.' && !point)); ++i) {
        if (text[i] == '.') {
            point = true;
        } else {
            digits += text[i];
            exponent -= point;
        }
    }
    if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool minus_e = text[j] == '-';
        j += text[j] == '-' || text[j] == '+';
        long long e = 0;
        for (; j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])); ++j)
            e = std::min(e * 10 + (text[j] - '0'), 1'000'000LL); // far beyond any float
        exponent += minus_e ? -e : e;
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    const float sign = negative ? -1.0f : 1.0f;
    auto length = static_cast<long long>(digits.size());
    if (digits.empty() || length + exponent <= -46) // under 1e-46, below half of 2^-149
        return sign * 0.0f;
    if (length + exponent > 40) // 1e39 or more
        return sign * std::numeric_limits<float>::infinity();

    // value = num / den exactly.
    Big num, den = {1};
    for (char c : digits)
        num = times(num, 10, static_cast<std::uint32_t>(c - '0'));
    for (long long e = 0; e < std::abs(exponent); ++e)
        (exponent > 0 ? num : den) = times(exponent > 0 ? num : den, 10);

    // 2^e <= value < 2^(e+1); the float's last bit then weighs 2^(e-23),
    // or 2^-149 among the subnormals.
    int e = bit_length(num) - bit_length(den);
    auto at_least_power = [&](int p) { // value >= 2^p
        return compare(p < 0 ? shifted(num, -p) : num, p > 0 ? shifted(den, p) : den) >= 0;
    };
    while (!at_least_power(e))
        --e;
    while (at_least_power(e + 1))
        ++e;
    int k = std::max(e - 23, -149);
    Big n = k < 0 ? shifted(num, -k) : num, d = k > 0 ? shifted(den, k) : den;

    // q = floor(n / d) < 2^24, a bit at a time; then rounded by the rest.
    std::uint32_t q = 0;
    for (int bit = 24; bit >= 0; --bit)
        if (compare(times(d, q | (std::uint32_t{1} << bit)), n) <= 0)
            q |= std::uint32_t{1} << bit;
    int half = compare(shifted(minus(n, times(d, q)), 1), d);
    if (half > 0 || (half == 0 && (q & 1) != 0))
        ++q;
    return sign * std::ldexp(static_cast<float>(q), k); // infinity past the top
}
