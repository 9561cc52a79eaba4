// The plain path, for any CPU: the reference that the faster paths
// compute the same as. Each block's byte classes come from integer
// arithmetic on eight bytes at a time; then each number is converted on
// its own, eight digits at a time.
#include "reading/blocks/readers.hpp"

#include "reading/blocks/byte_classes.hpp"
#include "reading/blocks/cpu_paths.hpp"
#include "reading/blocks/digit_run.hpp"
#include "reading/blocks/each.hpp"
#include "reading/blocks/walk.hpp"

namespace {

struct Plain {
    static constexpr int longest_run = any_length;
    static constexpr std::size_t most_written = most_per_block;

    static bool classify(const char* p, ByteClasses& c)
    {
        c = classify_portable(p);
        return every_byte_classed(c);
    }

    static std::int32_t* convert(const char* p, const BlockNumbers& b, int carried, std::int32_t* out)
    {
        return convert_each(p, b, carried, out, [](const char* q, int length) {
            using namespace digit_run_detail;
            return length <= 8 ? value_of(load(q), length) : digit_run(q);
        });
    }
};

} // namespace

BLOCK_READER std::size_t read_blocks_plain(Input& in, std::int32_t* values, std::size_t wanted)
{
    return read_blocks_with<Plain>(in, values, wanted);
}
