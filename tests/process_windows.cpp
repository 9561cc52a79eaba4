/*
 * Starts a program with its three standard streams redirected, feeds it input and collects its
 * output, messages, exit code and final input position. Each pipe has one end that the child
 * inherits and one that stays here. The parent must close its copies of the child's ends after the
 * start, or reading would never meet the end of the output. Input, messages and output then move
 * on three threads at once, joined before the outcome is filled in.
 */
#include "process.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <windows.h>
#include <winioctl.h>

namespace {

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string(what) + " failed: " + std::to_string(GetLastError()));
}

// A pipe whose one end the child inherits.
void make_pipe(HANDLE& read_end, HANDLE& write_end, bool child_reads)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    check(CreatePipe(&read_end, &write_end, &inherit, 0), "CreatePipe");
    // The end kept here must not be inherited: a child holding the write end of its own input
    // would never see that input end.
    SetHandleInformation(child_reads ? write_end : read_end, HANDLE_FLAG_INHERIT, 0);
}

std::string read_all(HANDLE h)
{
    std::string got;
    char buffer[65536];
    DWORD n;
    // A pipe whose write ends are all closed makes ReadFile fail, so a failure is the ordinary end
    // here and is not reported.
    while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0)
        got.append(buffer, n);
    return got;
}

HANDLE open_inherited(const std::string& path, bool write)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    // Writing empties an existing file first, while reading requires that the file exist.
    HANDLE h = CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    check(h != INVALID_HANDLE_VALUE, "CreateFile");
    return h;
}

} // namespace

// Puts a carriage return before each newline: "a\nb" becomes "a\r\nb", and a "\r\n" already there
// becomes "\r\r\n".
std::string text_mode(std::string text)
{
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

// The file is emptied first, so offset 10 and "abc" leave 13 bytes, the first ten reading as zero.
void write_at(const std::string& file, long long offset, const std::string& text)
{
    HANDLE h = open_inherited(file, true);
    // Sparse, so that NTFS does not write the gigabytes of the hole (Wine
    // may refuse the request; its files on Linux are sparse anyway).
    DWORD returned = 0;
    (void)DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER to;
    to.QuadPart = offset;
    DWORD written = 0;
    bool ok = SetFilePointerEx(h, to, nullptr, FILE_BEGIN) &&
              WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    // Closed before the check, which may throw.
    CloseHandle(h);
    check(ok, "write far into the file");
}

Outcome run_program(const std::string& path, const std::string& input, const RunOptions& options)
{
    if (options.while_running)
        throw std::runtime_error("RunOptions::while_running: POSIX only");
    HANDLE in_read, in_write, out_read, out_write, err_read, err_write;
    make_pipe(in_read, in_write, true);
    make_pipe(out_read, out_write, false);
    make_pipe(err_read, err_write, false);
    HANDLE child_in = options.stdin_file.empty() ? in_read : open_inherited(options.stdin_file, false);
    if (child_in != in_read) {
        LARGE_INTEGER to;
        to.QuadPart = options.stdin_seek;
        check(SetFilePointerEx(child_in, to, nullptr, FILE_BEGIN), "seek the input file");
    }
    HANDLE child_out = options.stdout_file.empty() ? out_write : open_inherited(options.stdout_file, true);

    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = child_in;
    start.hStdOutput = child_out;
    start.hStdError = err_write;
    PROCESS_INFORMATION process;
    // The quotes keep a path with spaces in one piece; the string is not const because
    // CreateProcess takes a writable buffer.
    std::string command = "\"" + path + "\"";
    // Detached: no console, as when no one is at the keyboard.
    check(CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr, &start,
                         &process),
          "CreateProcess");
    // The child has its own copies of these now.
    for (HANDLE h : {in_read, out_write, err_write})
        CloseHandle(h);
    if (child_out != out_write)
        CloseHandle(child_out);

    std::thread feeder([&] {
        feed_input(input, options, [&](const char* data, std::size_t size) {
            DWORD n;
            return WriteFile(in_write, data, static_cast<DWORD>(size), &n, nullptr) && n == size;
        });
        // Closing the last write end is what tells the child that its input has ended.
        CloseHandle(in_write);
    });
    std::string err;
    // Messages are drained beside the output: a child blocked on one full pipe would otherwise
    // never finish the other.
    std::thread errors([&] { err = read_all(err_read); });
    Outcome r;
    r.out = read_all(out_read);
    errors.join();
    feeder.join();
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code;
    GetExitCodeProcess(process.hProcess, &code);
    // Codes above 2147483647 turn negative: 0xC0000005 becomes -1073741819.
    r.status = static_cast<int>(code);
    r.err = err;
    if (child_in != in_read) {
        LARGE_INTEGER at, none = {};
        // Moving by zero from the current place changes nothing and reports the position.
        if (SetFilePointerEx(child_in, none, &at, FILE_CURRENT)) // the child shared this handle's position
            r.stdin_offset = at.QuadPart;
        CloseHandle(child_in);
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(out_read);
    CloseHandle(err_read);
    return r;
}

Outcome run_before_next_reader(const std::string& path, const std::string& file)
{
    // No shell here: what `cat` would print is the rest of the file from
    // where the program left its position.
    Outcome r = run_program(path, "", RunOptions().input_from(file));
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    // With "1 2 3" in the file and an offset of 3, " 3" is appended; a negative offset appends
    // nothing.
    if (r.stdin_offset >= 0)
        r.out += content.str().substr(static_cast<std::size_t>(r.stdin_offset));
    return r;
}
