#include "reading/read_whole.hpp"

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
