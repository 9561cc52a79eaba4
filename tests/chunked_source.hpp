#pragma once
#include "streams/input.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

// Text fed to an Input a few bytes per read, so that numbers straddle
// the reader's refills the way they do at the end of a large block.
struct ChunkedSource {
    std::string text;
    std::size_t chunk = 1;
    std::size_t at = 0;
    int reads = 0;
    int fails_at_end = 0; // errno of every read after the text, if not 0: a read error, not the end
    int interrupted = 0;  // reads that fail with EINTR before the text is given

    // What `in`, reading from this source, has left unread.
    std::string unread(const Input& in) const { return std::string(in.cursor(), in.limit()) + text.substr(at); }

    static long read(void* context, char* buffer, std::size_t size)
    {
        auto& self = *static_cast<ChunkedSource*>(context);
        ++self.reads;
        if (self.interrupted > 0) {
            --self.interrupted;
            errno = EINTR;
            return -1;
        }
        if (self.at == self.text.size() && self.fails_at_end != 0) {
            errno = self.fails_at_end;
            return -1;
        }
        std::size_t n = std::min({size, self.chunk, self.text.size() - self.at});
        std::memcpy(buffer, self.text.data() + self.at, n);
        self.at += n;
        return static_cast<long>(n);
    }
};
