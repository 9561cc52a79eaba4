#include "reading/read_whole.hpp"

#include "reading/blocks/digit_run.hpp"
#include "reading/blocks/syntax.hpp"
#include "reading/space.hpp"

namespace {

// The general case: a number that may run past the end of the buffer.
ReadStatus read_whole_across_blocks(Input& in, std::int32_t& value)
{
    if (ReadStatus s = skip_space(in); s != ReadStatus::ok)
        return s;

    const char* p = in.cursor();
    bool negative = *p == syntax::minus;
    if (is_sign(*p)) {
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
            magnitude = magnitude * 10 + static_cast<std::uint32_t>(*p++ - syntax::first_digit);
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

} // namespace

// The common case first: a number that ends inside the buffer, scanned
// with no bound checks (the sentinel after the buffer stops every scan).
// Defined here once, not inline in the header: it uses the block
// headers' internal functions (cpu_paths.hpp), so that with external
// linkage it would be made differently in each file that includes it,
// and the program would keep one of those copies for every caller; with
// internal linkage each file would hold a copy of its own.
ReadStatus read_whole(Input& in, std::int32_t& value)
{
    const char* p = in.cursor();
    while (is_space(*p))
        ++p;
    const char* q = p + is_sign(*p);
    if (is_digit(*q)) {
        // Unsigned arithmetic wraps modulo 2^32, which is the reading wanted.
        std::uint32_t magnitude = digit_run(q);
        if (q != in.limit()) {
            in.take(q);
            value = with_sign(magnitude, *p == syntax::minus);
            return ReadStatus::ok;
        }
    }
    in.take(p);
    return read_whole_across_blocks(in, value);
}
