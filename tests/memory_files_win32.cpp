#include "tests/memory_files_win32.h"

#include <windows.h>

std::FILE* fmemopen(void* buffer, std::size_t size, const char* /*mode*/) {
    char directory[MAX_PATH + 1];
    char name[MAX_PATH + 1];
    if (GetTempPathA(sizeof directory, directory) == 0 ||
        GetTempFileNameA(directory, "wft", 0, name) == 0) {
        return nullptr;
    }
    // "D": the C library removes the file when the stream is closed.
    std::FILE* file = std::fopen(name, "w+bD");
    if (file == nullptr) {
        return nullptr;
    }
    if (std::fwrite(buffer, 1, size, file) != size || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
