// The single-precision reader on any bytes: no number takes more than its
// limit of characters, what it takes is a number's text whose value is
// an independent exact reading's, and the rest is left unread.
#include "chunked_source.hpp"
#include "reading/read_single.hpp"
#include "single_reference.hpp"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::size_t chunk = data[0] < 128 ? 1 + data[0] : 1 << 20;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    ChunkedSource source{text, chunk};
    Input in(ChunkedSource::read, &source);

    std::size_t at = 0; // where the reader stands in the text
    auto position = [&] { return source.at - static_cast<std::size_t>(in.limit() - in.cursor()); };
    for (;;) {
        float value;
        ReadStatus status = read_single(in, value);
        std::size_t now = position();
        std::size_t start = at;
        while (start < text.size() && is_space(text[start]))
            ++start;
        if (status != ReadStatus::ok) {
            // Nothing but white space is passed over (and a sign or point
            // that began no number), and the input ended only if it did.
            if (now < start || now > start + 1)
                std::abort();
            if ((status == ReadStatus::ended) != (start == text.size()))
                std::abort();
            break;
        }
        std::string number = text.substr(start, now - start);
        if (number.empty() || number.size() > single_text_limit)
            std::abort();
        if (number.find_first_of("0123456789") == std::string::npos)
            std::abort();
        for (char c : number)
            if (!is_digit(c) && !std::strchr("+-.eE", c))
                std::abort();
        float expected = single_reference(number);
        if (std::bit_cast<std::uint32_t>(value) != std::bit_cast<std::uint32_t>(expected))
            std::abort();
        at = now;
    }
    return 0;
}
