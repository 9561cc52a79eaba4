#include "reading/read_wholes.hpp"

#include "reading/blocks/layout.hpp"
#include "reading/read_whole.hpp"

namespace {

// Up to `wanted` values, `done` of them read so far: as many as
// blocks(count, done) takes of the `count` still wanted (never the last
// one), then one by one(done), read_whole()'s status, in turn until all
// are read or one() says why not.
template <typename Blocks, typename One>
ReadStatus read_each(std::size_t wanted, std::size_t& got, Blocks blocks, One one)
{
    got = 0;
    while (got < wanted) {
        got += blocks(wanted - got, got);
        if (got == wanted)
            break;
        if (ReadStatus s = one(got); s != ReadStatus::ok)
            return s;
        ++got;
    }
    return ReadStatus::ok;
}

} // namespace

ReadStatus read_wholes_by(BlockReader read_blocks, Input& in, std::int32_t* values, std::size_t wanted,
                          std::size_t& got)
{
    return read_each(
        wanted, got, [&](std::size_t count, std::size_t done) { return read_blocks(in, values + done, count); },
        [&](std::size_t done) { return read_whole(in, values[done]); });
}

ReadStatus add_wholes_by(BlockAdder add_blocks, Input& in, std::size_t wanted, std::int64_t& total, std::size_t& got)
{
    return read_each(
        wanted, got, [&](std::size_t count, std::size_t) { return add_blocks(in, count, total); },
        [&](std::size_t) {
            std::int32_t value;
            ReadStatus s = read_whole(in, value);
            total += s == ReadStatus::ok ? value : 0;
            return s;
        });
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
