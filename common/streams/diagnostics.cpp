#include "streams/diagnostics.hpp"

#include "streams/decimal.hpp"
#include "streams/sysio.hpp"

#include <cstring>

Words& Words::operator<<(std::string_view text)
{
    std::size_t n = text.size() < sizeof buffer_ - size_ ? text.size() : sizeof buffer_ - size_;
    if (n != 0) // an empty text's data() may be null, which memcpy must not be given
        std::memcpy(buffer_ + size_, text.data(), n);
    size_ += n;
    return *this;
}

Words& Words::operator<<(long long number)
{
    char digits[decimal_size];
    return *this << std::string_view(digits, static_cast<std::size_t>(put_decimal(digits, number) - digits));
}

std::string_view program_name = "program";

void complain(std::string_view what, std::string_view more, std::string_view rest)
{
    Words line;
    line << program_name << ": " << what << more << rest << "\n";
    // One write, so that the line is not split by other output.
    std::string_view text = line;
    (void)sys_write(2, text.data(), text.size());
}

int finish(Output& out, int status)
{
    if (!out.flush()) {
        complain("write error: ", std::strerror(out.error()));
        return 1;
    }
    return status;
}
