// The fixed-point text of any double against the exact reference.
#include "fixed_reference.hpp"
#include "text/fixed_text.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// Takes the first 8 bytes as a double's bits, so that NaNs, infinities and subnormals turn up too,
// and aborts on a mismatch, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return 0;
    std::uint64_t bits;
    std::memcpy(&bits, data, 8);
    double value = std::bit_cast<double>(bits);
    // Copied because text() views a buffer inside the temporary, which is gone after this
    // statement.
    std::string text(FixedText(value).text());
    std::string expected;
    // Only finite nonzero values go to fixed_reference; -0.0 equals 0, so it expects no sign.
    if (std::isinf(value))
        expected = value < 0 ? "-1.#INF00" : "1.#INF00";
    else if (std::isnan(value))
        expected = std::string(std::signbit(value) ? "-" : "") + (bits == 0xfff8000000000000        ? "1.#IND00"
                                                                  : bits & (std::uint64_t{1} << 51) ? "1.#QNAN0"
                                                                                                    : "1.#SNAN0");
    else if (value == 0)
        expected = "0.000000";
    else
        expected = fixed_reference(value);
    if (text != expected)
        std::abort();
    return 0;
}
