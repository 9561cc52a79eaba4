#pragma once
#include <cstddef>
#include <cstdint>

// Characters from standard input (or any other source), read in large
// blocks. A read from a terminal returns after each line, so a number
// typed and Enter is taken at once; a pipe or file fills the buffer.
// There is one buffer, as a program reads one input: one Input at a time.
//
// The characters not yet taken lie in [cursor(), limit()); *limit() is
// always '\0', a sentinel that stops every scan at the end of the buffer.
class Input {
public:
    // Reads at most `size` bytes into `buffer`: the count read, 0 at the
    // end of the input, -1 on an error (with errno set).
    using Source = long (*)(void* context, char* buffer, std::size_t size);

    // Reads the descriptor. What is read ahead and not taken goes back to
    // a file on disk at the end (or at give_back()), for its next reader.
    explicit Input(int fd);
    Input(Source source, void* context);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    const char* cursor() const { return cursor_; }
    const char* limit() const { return limit_; }
    void take(const char* to) { cursor_ = to; }

    // Reads more characters after limit(), keeping those from cursor()
    // on (pointers into the buffer move). False at the end of the input
    // or on a read error.
    bool more();

    // errno of the read that failed (EBUSY if another Input had the
    // buffer), 0 if the input simply ended.
    int error() const { return error_; }

    // Gives the characters not yet taken back to a file on disk; no more
    // is read after it.
    void give_back();

    // So many bytes before cursor() may be read, though what they hold
    // is unspecified; a reader can load a 16-byte window that ends at a
    // number's last digit.
    static constexpr std::size_t readable_before = 16;

    // Each read lands at the offset within a page that its bytes have in
    // the file: the kernel copies a file's pages about four times slower
    // to another offset.
    static constexpr std::size_t page = 4096;

    // The most characters that the buffer holds: one read's most.
    static constexpr std::size_t capacity = std::size_t{256} * 1024;

private:
    Source source_;
    void* context_;
    int fd_ = -1;
    const char* cursor_;
    char* limit_;
    int error_ = 0;
    bool ended_ = false;
    std::uint64_t position_ = 0; // where in the input the next read begins
    // readable_before, up to a page to place the reads, the characters,
    // and the sentinel with room for digit_run()'s 8-byte reads.
    static constexpr std::size_t buffer_size = readable_before + page + capacity + 8;
    char* buffer_;

    // Not on the stack, whose clash protection touches every page of a
    // large frame at the start, and not from the heap, whose allocator
    // would be most of a static program: zero pages that the system maps
    // only as a read first touches them, one or two for a small input.
    static char shared_buffer_[buffer_size];
    static bool shared_buffer_taken_;
    static char* take_shared_buffer();
};
