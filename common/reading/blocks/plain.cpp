// The plain path, for any CPU: the reference that the faster paths
// compute the same as. Each block's byte classes come from integer
// arithmetic on eight bytes at a time; then each number is converted on
// its own, eight digits at a time.
#include "reading/blocks/readers.hpp"

#include "reading/blocks/byte_classes.hpp"
#include "reading/blocks/digit_run.hpp"
#include "reading/blocks/each.hpp"
#include "reading/blocks/walk.hpp"

namespace {

BLOCK_INLINE std::uint32_t magnitude(const char* q, int length)
{
    return length <= 8 ? digit_run_detail::value_of(load_first_low(q), length) : digit_run(q);
}

} // namespace

constinit const BlockWalk plain_blocks = walk_of<EachPath<classify_portable, magnitude>>();
constinit const BlockSums plain_block_sums = walk_into_total<EachPath<classify_portable, magnitude>>;
