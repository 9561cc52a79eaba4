#pragma once
#include "reading/blocks/cpu_paths.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

// The one place that knows the CPU's byte order. The word-at-a-time
// scans (byte classes, digit runs) treat eight bytes of text as one
// integer whose low byte is the first character, whatever the CPU.
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "the text scans know only little- and big-endian CPUs");

// Eight bytes from p, the first in the low byte.
BLOCK_INLINE std::uint64_t load_first_low(const char* p)
{
    std::uint64_t bytes;
    std::memcpy(&bytes, p, 8);
    if constexpr (std::endian::native == std::endian::big) {
#if defined(__GNUC__)
        bytes = __builtin_bswap64(bytes);
#else
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i, bytes >>= 8)
            swapped = (swapped << 8) | (bytes & 0xff);
        bytes = swapped;
#endif
    }
    return bytes;
}
