/*
 * Skips white space across refills of the buffer, up to the next character.
 */
#include "reading/space.hpp"

#include "reading/blocks/syntax.hpp"

ReadStatus skip_space(Input& in)
{
    for (;;) {
        const char* p = in.cursor();
        while (is_space(*p))
            ++p;
        // Taken first, so that more() need not keep it.
        in.take(p);
        if (p != in.limit())
            return ReadStatus::ok;
        if (!in.more())
            return in.error() ? ReadStatus::failed : ReadStatus::ended;
    }
}
