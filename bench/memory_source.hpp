#pragma once
#include <algorithm>
#include <cstring>
#include <string>

// A text handed to an Input as a file's read() hands it, as much as the
// buffer takes.
struct MemorySource {
    const std::string* text;
    std::size_t at = 0;

    static long read(void* context, char* buffer, std::size_t size)
    {
        auto& self = *static_cast<MemorySource*>(context);
        std::size_t n = std::min(size, self.text->size() - self.at);
        std::memcpy(buffer, self.text->data() + self.at, n);
        self.at += n;
        return static_cast<long>(n);
    }
};
