#include "reading/read_whole.hpp"

#include "reading/blocks/layout.hpp"
#include "reading/blocks/readers.hpp"

ReadStatus read_wholes_by(BlockReader read_blocks, Input& in, std::int32_t* values, std::size_t wanted,
                          std::size_t& got)
{
    got = 0;
    while (got < wanted) {
        got += read_blocks(in, values + got, wanted - got);
        if (got == wanted)
            break;
        if (ReadStatus s = read_whole(in, values[got]); s != ReadStatus::ok)
            return s;
        ++got;
    }
    return ReadStatus::ok;
}

ReadStatus read_wholes(Input& in, std::int32_t* values, std::size_t wanted, std::size_t& got)
{
    // A block is taken only while it cannot reach the last wanted value,
    // so with this few wanted none is: the CPU is not asked for its
    // fastest path, which costs more than such a reading (cpuid can take
    // microseconds each time under a hypervisor).
    BlockReader blocks = wanted > most_per_block ? fastest_block_reader() : read_blocks_plain;
    return read_wholes_by(blocks, in, values, wanted, got);
}

ReadStatus read_whole_across_blocks(Input& in, std::int32_t& value)
{
    if (ReadStatus s = skip_space(in); s != ReadStatus::ok)
        return s;

    const char* p = in.cursor();
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        in.take(++p);
        if (p == in.limit() && !in.more())
            return in.error() ? ReadStatus::failed : ReadStatus::invalid;
        p = in.cursor();
    }
    if (!is_digit(*p))
        return ReadStatus::invalid;

    std::uint32_t magnitude = 0;
    for (;;) {
        while (is_digit(*p))
            magnitude = magnitude * 10 + static_cast<std::uint32_t>(*p++ - '0');
        in.take(p);
        // The sentinel at the end of the buffer stopped the scan: the
        // digits may go on in the next block.
        if (p != in.limit() || !in.more())
            break;
        p = in.cursor();
    }
    if (in.error())
        return ReadStatus::failed;
    value = with_sign(magnitude, negative);
    return ReadStatus::ok;
}
