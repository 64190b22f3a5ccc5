#include "common/platform.h"

#include <dirent.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace platform {

// ---- Ctrl-Break checking flag -------------------------------------------

namespace {

// The flag where no terminal carries it: a process-level value that starts
// off, as a fresh MS-DOS session would have it.
std::uint8_t process_break_flag = 0;

// True when the flag lives in the terminal: standard input is a terminal and
// this process belongs to its foreground process group (only then may we
// change its modes without being stopped).
bool terminal_carries_flag() {
    return isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

}  // namespace

std::uint8_t get_break_flag() {
    termios modes{};
    if (terminal_carries_flag() && tcgetattr(STDIN_FILENO, &modes) == 0) {
        return (modes.c_lflag & ISIG) ? 1 : 0;
    }
    return process_break_flag;
}

void set_break_flag(std::uint8_t value) {
    termios modes{};
    if (terminal_carries_flag() && tcgetattr(STDIN_FILENO, &modes) == 0) {
        if (value) {
            modes.c_lflag |= ISIG;
        } else {
            modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
        }
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
        return;
    }
    process_break_flag = value ? 1 : 0;
}

// ---- Interrupt ----------------------------------------------------------

namespace {

// The interrupt record: set by the signal handler, read by the layer.
volatile std::sig_atomic_t interrupt_signal = 0;
InterruptAction interrupt_action = nullptr;
// A SIGINT that comes after the layer's last check but before a read starts
// to wait would leave that read waiting, for ever on a silent pipe or
// terminal. So once a signal is recorded, this timer breaks off any wait
// every few milliseconds (its signal, SIGALRM, does nothing else) until the
// layer has carried the interrupt out.
timer_t wakeup_timer{};
bool have_wakeup_timer = false;
constexpr long kWakeupNanoseconds = 10'000'000;

extern "C" void record_interrupt(int signal_number) {
    interrupt_signal = signal_number;
    if (have_wakeup_timer) {
        itimerspec every{};
        every.it_value.tv_nsec = kWakeupNanoseconds;
        every.it_interval.tv_nsec = kWakeupNanoseconds;
        timer_settime(wakeup_timer, 0, &every, nullptr);  // safe in a handler
    }
}

extern "C" void break_off_wait(int) {}

// Installs `handler` for `signal_number` without SA_RESTART: a blocked read
// returns EINTR.
void handle_signal(int signal_number, void (*handler)(int)) {
    struct sigaction handling {};
    handling.sa_handler = handler;
    sigemptyset(&handling.sa_mask);
    handling.sa_flags = 0;
    sigaction(signal_number, &handling, nullptr);
}

}  // namespace

void install_interrupt_handler(InterruptAction action) {
    interrupt_action = action;
    handle_signal(SIGALRM, break_off_wait);
    sigevent wakeup{};
    wakeup.sigev_notify = SIGEV_SIGNAL;
    wakeup.sigev_signo = SIGALRM;
    have_wakeup_timer = timer_create(CLOCK_MONOTONIC, &wakeup, &wakeup_timer) == 0;
    handle_signal(SIGINT, record_interrupt);
}

void ignore_interrupts() {
    std::signal(SIGINT, SIG_IGN);
    // Nothing may break off the writes that end the process.
    if (have_wakeup_timer) {
        itimerspec never{};
        timer_settime(wakeup_timer, 0, &never, nullptr);
    }
    std::signal(SIGALRM, SIG_IGN);
}

void poll_interrupt() {
    if (interrupt_signal != 0 && interrupt_action != nullptr) {
        int signal_number = interrupt_signal;
        interrupt_signal = 0;
        interrupt_action(signal_number);
    }
}

// ---- Process end --------------------------------------------------------

void flush_all_streams() {
    std::fflush(nullptr);
}

void exit_process(int status) {
    std::exit(status);
}

// ---- File names ---------------------------------------------------------

namespace {

char lower_ascii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i])) {
            return false;
        }
    }
    return true;
}

bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Returns the entry of `directory` that equals `component` ignoring case, the
// first in byte order, or nothing.
std::optional<std::string> find_case_variant(const std::string& directory,
                                             std::string_view component) {
    DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (dirent* entry = readdir(listing)) {
        std::string_view candidate = entry->d_name;
        if (equal_ignoring_case(candidate, component) && (!best || candidate < *best)) {
            best = std::string(candidate);
        }
    }
    closedir(listing);
    return best;
}

}  // namespace

std::string resolve_name(std::string_view name, bool keep_last) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');

    std::size_t start = (!path.empty() && path[0] == '/') ? 1 : 0;
    std::string resolved(start, '/');
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        bool last = end == std::string::npos;
        if (last) {
            end = path.size();
        }
        std::string component = path.substr(start, end - start);
        std::string directory = resolved;
        std::string candidate = resolved;
        candidate += component;
        bool look_up = !component.empty() && component != "." && component != ".." &&
                       !(last && keep_last) && !exists(candidate);
        if (look_up) {
            if (auto variant = find_case_variant(directory, component)) {
                candidate = resolved;
                candidate += *variant;
            }
        }
        resolved = candidate;
        if (last) {
            break;
        }
        resolved += '/';
        start = end + 1;
    }
    return resolved;
}

std::string current_directory() {
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

// ---- Streams ------------------------------------------------------------

namespace {

// The checks every operation makes around its work.
struct InterruptPoint {
    InterruptPoint() { poll_interrupt(); }
    ~InterruptPoint() { poll_interrupt(); }
};

constexpr int kTextEnd = 0x1A;  // Ctrl-Z: the end of a text file

// Buffer of a raster or TIFF stream. The C library's default is the file
// system's block size, often 4 KiB, which makes a system call for every few
// rows; 128 KiB moves the bytes in as few calls as a plain file copy does.
constexpr std::size_t kBinaryBufferBytes = 128 * 1024;

}  // namespace

bool open_stream(Stream& stream, std::string_view name, OpenMode mode) {
    InterruptPoint check;
    bool writing = mode == OpenMode::write_binary;
    std::string path = resolve_name(name, writing);
    stream = Stream{};
    stream.text = mode == OpenMode::read_text;
    stream.file = std::fopen(path.c_str(), writing ? "wb" : "rb");
    // POSIX opens a directory for reading, and every read then fails, which
    // would make a list of nothing; MS-DOS refuses to open it.
    struct stat info {};
    if (stream.file != nullptr && fstat(fileno(stream.file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(stream.file);
        stream.file = nullptr;
        errno = EISDIR;
    }
    stream.may_stall = stream.file != nullptr && !S_ISREG(info.st_mode);
    if (stream.file != nullptr && !stream.text) {
        // The C library takes the size only together with a buffer of ours;
        // without one it keeps its default.
        stream.buffer = static_cast<char*>(std::malloc(kBinaryBufferBytes));
        if (stream.buffer != nullptr) {
            std::setvbuf(stream.file, stream.buffer, _IOFBF, kBinaryBufferBytes);
        }
    }
    return stream.file != nullptr;
}

bool close_stream(Stream& stream) {
    InterruptPoint check;
    if (stream.file == nullptr) {
        return true;
    }
    bool fine = !std::ferror(stream.file);
    fine = std::fclose(stream.file) == 0 && fine;
    stream.file = nullptr;
    std::free(stream.buffer);
    stream.buffer = nullptr;
    return fine;
}

bool stream_error(const Stream& stream) {
    return stream.file != nullptr && std::ferror(stream.file) != 0;
}

std::optional<FileId> named_file_id(std::string_view name, bool keep_last) {
    struct stat info {};
    if (stat(resolve_name(name, keep_last).c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<FileId> file_id(const Stream& stream) {
    struct stat info {};
    if (stream.file == nullptr || fstat(fileno(stream.file), &info) != 0) {
        return std::nullopt;
    }
    return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool only_name_of_its_file(std::string_view name) {
    struct stat info {};
    return lstat(resolve_name(name, true).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_nlink == 1;
}

bool names_file(std::string_view name, const FileId& file) {
    std::optional<FileId> named = named_file_id(name, true);
    return named && *named == file;
}

bool same_file(const Stream& stream, std::string_view name) {
    std::optional<FileId> open_file = file_id(stream);
    return open_file && names_file(name, *open_file);
}

std::size_t buffered_bytes(const Stream& stream) {
#ifdef __GLIBC__
    // The C library's read buffer: its fields are public in this library.
    const std::FILE* file = stream.file;
    return static_cast<std::size_t>(file->_IO_read_end - file->_IO_read_ptr);
#else
    (void)stream;
    return 0;
#endif
}

namespace {

// Returns whether reading `size` bytes may wait for the data: it needs a
// system call, and the file is not a plain file, whose data a read takes at
// once (a pipe, a terminal or another device may keep it waiting).
bool read_may_wait(const Stream& stream, std::size_t size) {
    return stream.may_stall && buffered_bytes(stream) < size;
}

}  // namespace

std::size_t read_block(Stream& stream, void* data, std::size_t size) {
    InterruptPoint check;
    // Console text held back by console_write is shown before the program
    // may have to wait, so the screen never stands behind the work done.
    if (__fpending(stdout) > 0 && read_may_wait(stream, size)) {
        std::fflush(stdout);
    }
    return std::fread(data, 1, size, stream.file);
}

int read_byte(Stream& stream) {
    InterruptPoint check;
    return std::getc(stream.file);
}

void unread_byte(Stream& stream, int byte) {
    if (byte != EOF) {
        std::ungetc(byte, stream.file);
    }
}

void write_block(Stream& stream, const void* data, std::size_t size) {
    InterruptPoint check;
    if (size > 0) {
        std::fwrite(data, 1, size, stream.file);
    }
}

namespace {

// Returns the next character of a text-mode stream, or -1 at its end.
int read_text_char(Stream& stream) {
    if (stream.text_ended) {
        return EOF;
    }
    int c = std::getc(stream.file);
    if (c == kTextEnd) {
        stream.text_ended = true;
        return EOF;
    }
    if (c == '\r') {
        int next = std::getc(stream.file);
        if (next == '\n') {
            return '\n';
        }
        if (next != EOF) {
            std::ungetc(next, stream.file);
        }
    }
    return c;
}

}  // namespace

std::optional<std::string> read_text_piece(Stream& stream, std::size_t max_chars) {
    InterruptPoint check;
    std::string piece;
    while (piece.size() < max_chars) {
        int c = read_text_char(stream);
        if (c == EOF) {
            break;
        }
        piece += static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    if (piece.empty()) {
        return std::nullopt;
    }
    return piece;
}

// ---- Console ------------------------------------------------------------

void prepare_console() {
    constexpr std::size_t kConsoleBufferBytes = 64 * 1024;
    // Standard output lives until the process ends, and so does its buffer.
    char* buffer = static_cast<char*>(std::malloc(kConsoleBufferBytes));
    if (buffer != nullptr) {
        std::setvbuf(stdout, buffer, _IOFBF, kConsoleBufferBytes);
    }
}

bool console_is_terminal() {
    return isatty(STDOUT_FILENO) != 0;
}

void console_write(std::string_view text, bool show_now) {
    InterruptPoint check;
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (show_now) {
        std::fflush(stdout);
    }
}

void console_write_error(std::string_view text) {
    InterruptPoint check;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

namespace {

// Returns the next byte of standard input, or -1 at its end. A read broken
// off by SIGINT is carried out as the interrupt here.
int read_console_byte() {
    for (;;) {
        poll_interrupt();
        int c = std::getc(stdin);
        if (c != EOF || !std::ferror(stdin) || errno != EINTR) {
            return c;
        }
        std::clearerr(stdin);
    }
}

bool is_word_gap(int c) {
    return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace

std::optional<std::string> console_read_line() {
    InterruptPoint check;
    std::string line;
    int c = read_console_byte();
    if (c == EOF) {
        return std::nullopt;
    }
    while (c != EOF && c != '\n') {
        line += static_cast<char>(c);
        c = read_console_byte();
    }
    return line;
}

std::optional<std::string> console_read_word() {
    InterruptPoint check;
    int c = read_console_byte();
    while (c != EOF && is_word_gap(c)) {
        c = read_console_byte();
    }
    if (c == EOF) {
        return std::nullopt;
    }
    std::string word;
    while (c != EOF && !is_word_gap(c)) {
        word += static_cast<char>(c);
        c = read_console_byte();
    }
    if (c != EOF) {
        std::ungetc(c, stdin);
    }
    return word;
}

// ---- Clock --------------------------------------------------------------

LocalTime local_time() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return LocalTime{parts.tm_hour,    parts.tm_min,  parts.tm_sec,
                     parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900};
}

std::string error_text() {
    return std::strerror(errno);
}

}  // namespace platform
