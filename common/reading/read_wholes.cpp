#include "reading/read_wholes.hpp"

#include "reading/blocks/layout.hpp"
#include "reading/read_whole.hpp"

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

ReadStatus add_wholes_by(BlockAdder add_blocks, Input& in, std::size_t wanted, std::int64_t& total, std::size_t& got)
{
    got = 0;
    while (got < wanted) {
        got += add_blocks(in, wanted - got, total);
        if (got == wanted)
            break;
        std::int32_t value;
        if (ReadStatus s = read_whole(in, value); s != ReadStatus::ok)
            return s;
        total += value;
        ++got;
    }
    return ReadStatus::ok;
}

// With no more wanted than one block can hold, the plain path reads
// them: the CPU is not asked for its fastest path, which costs more than
// a reading this short (cpuid can take microseconds each time under a
// hypervisor).
ReadStatus read_wholes(Input& in, std::int32_t* values, std::size_t wanted, std::size_t& got)
{
    BlockReader blocks = wanted > most_per_block ? fastest_block_reader() : read_blocks_plain;
    return read_wholes_by(blocks, in, values, wanted, got);
}

ReadStatus add_wholes(Input& in, std::size_t wanted, std::int64_t& total, std::size_t& got)
{
    BlockAdder blocks = wanted > most_per_block ? fastest_block_adder() : add_blocks_plain;
    return add_wholes_by(blocks, in, wanted, total, got);
}
