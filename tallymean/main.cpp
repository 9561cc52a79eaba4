// tallymean: reads a count and that many whole numbers, prints their
// average as fixed-point text.
#include "reading/complain_if_unread.hpp"
#include "reading/read_whole.hpp"
#include "reading/read_wholes.hpp"
#include "streams/diagnostics.hpp"
#include "streams/input.hpp"
#include "streams/output.hpp"
#include "text/fixed_text.hpp"
#include "text/quotient.hpp"

#include <cstdint>

namespace {

// Says why value `index` of `count` could not be read.
void report_value(ReadStatus status, const Input& in, std::int64_t index, std::int32_t count)
{
    if (status == ReadStatus::ended)
        complain("the input ended after ", Words() << index - 1 << " of " << count, " values");
    else
        (void)complain_if_unread(status, in, Words() << "value " << index << " of " << count, "a whole number");
}

} // namespace

int main()
{
    program_name = "tallymean";
    Input in(0);
    Output out;

    std::int32_t count;
    if (complain_if_unread(read_whole(in, count), in, "the count", "a whole number"))
        return finish(out, 1);

    std::int64_t total = 0; // exact: 2^31 values of 32 bits fit in 63 bits
    std::size_t got = 0;
    if (count > 0) {
        if (ReadStatus s = add_wholes(in, static_cast<std::size_t>(count), total, got); s != ReadStatus::ok) {
            report_value(s, in, static_cast<std::int64_t>(got) + 1, count);
            return finish(out, 1);
        }
    }

    // A count below 1 divides 0 by 0.
    out.print(FixedText(count > 0 ? nearest_quotient(total, count) : indefinite_value()).text());
    return finish(out);
}
