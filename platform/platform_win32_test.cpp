// The platform layer's Windows implementation where it differs from POSIX:
// names left to the system, a file's identity by volume and index, hard
// links, directories, standard output in binary mode, names in any
// language (this program carries the programs' manifest, as they do).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/platform.h"
#include "tests/workspace.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Workspace;

// Returns the path spelled `utf8`, as the programs' names are.
fs::path utf8_path(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

TEST(ResolveName, LeavesTheLookUpToTheSystem) {
    struct Case {
        const char* name;
        const char* resolved;
    } cases[] = {
        // The slash becomes the system's own separator; case stays as spelled.
        {"plots/MyPlot.HP1", "plots\\MyPlot.HP1"},
        // A drive letter with its root, and one with the drive's current
        // directory.
        {"C:/PLOTS/A.HP1", "C:\\PLOTS\\A.HP1"},
        {"C:A.HP1", "C:A.HP1"},
        // A network name.
        {"//server/share/a.hp1", "\\\\server\\share\\a.hp1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::resolve_name(c.name), c.resolved) << c.name;
        EXPECT_EQ(platform::resolve_name(c.name, true), c.resolved) << c.name;
    }
}

TEST(CurrentDirectory, IsTheSystemsWithItsDrive) {
    std::string directory = platform::current_directory();
    ASSERT_GE(directory.size(), 3u);
    EXPECT_EQ(directory.substr(1, 2), ":\\");
    EXPECT_EQ(fs::path(directory), fs::current_path());
}

// A directory holding myplot.hp1, a hard link to it, another file and a
// subdirectory.
struct Files {
    Workspace workspace;
    Files() {
        testing_support::write_file(workspace.path("myplot.hp1"), "picture");
        testing_support::write_file(workspace.path("other.hp1"), "other");
        workspace.make_directory("sub");
    }
    std::string path(const std::string& name) const { return workspace.path(name); }
};

TEST(FileId, SeesThroughCaseSeparatorsAndHardLinks) {
    Files files;
    ASSERT_TRUE(
        CreateHardLinkA(files.path("link.hp1").c_str(), files.path("myplot.hp1").c_str(), nullptr));
    platform::Stream input;
    ASSERT_TRUE(
        platform::open_stream(input, files.path("MYPLOT.HP1"), platform::OpenMode::read_binary));
    std::optional<platform::FileId> open = platform::file_id(input);
    ASSERT_TRUE(open);
    std::string backslashed = files.workspace.dir + "\\MyPlot.Hp1";
    EXPECT_EQ(platform::file_id(backslashed, true), open);
    EXPECT_EQ(platform::file_id(files.path("link.hp1"), true), open);
    EXPECT_NE(platform::file_id(files.path("other.hp1"), true), open);
    EXPECT_FALSE(platform::file_id(files.path("absent.tf1"), true));
    platform::close_stream(input);
}

TEST(IsOnlyName, APlainFileWithOneLinkOnly) {
    Files files;
    ASSERT_TRUE(
        CreateHardLinkA(files.path("link.hp1").c_str(), files.path("other.hp1").c_str(), nullptr));
    EXPECT_TRUE(platform::is_only_name(files.path("MYPLOT.HP1")));
    EXPECT_FALSE(platform::is_only_name(files.path("other.hp1")));  // two links
    EXPECT_FALSE(platform::is_only_name(files.path("sub")));
    EXPECT_FALSE(platform::is_only_name(files.path("absent.hp1")));
}

TEST(Directories, AreNoFilesAndMayEndInASeparator) {
    Files files;
    platform::Stream stream;
    EXPECT_FALSE(platform::open_stream(stream, files.path("SUB"), platform::OpenMode::read_binary));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(platform::is_directory(files.path("sub\\")));
    EXPECT_TRUE(platform::is_directory(files.path("Sub/")));
    EXPECT_FALSE(platform::is_directory(files.path("myplot.hp1")));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(platform::is_directory(files.path("absent")));
    EXPECT_EQ(errno, ENOENT);
}

// A colon past a drive letter would reach a stream hidden in another file:
// no such name is opened, for reading or writing, and nothing is created.
TEST(Streams, AColonPastTheDriveIsNoName) {
    Files files;
    platform::Stream stream;
    EXPECT_FALSE(
        platform::open_stream(stream, files.path("C:plot.tf1"), platform::OpenMode::write_binary));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(fs::exists(files.path("C")));
    EXPECT_FALSE(platform::open_stream(stream, files.path("myplot.hp1:hidden"),
                                       platform::OpenMode::read_binary));
    // The drive letter itself is a name's start as ever.
    ASSERT_TRUE(platform::open_stream(stream, fs::absolute(files.path("myplot.hp1")).string(),
                                      platform::OpenMode::read_binary));
    platform::close_stream(stream);
}

// Standard output, moved onto a file for the while: what the layer writes
// there arrives byte for byte, a line feed without a CR before it and a 1A
// byte included.
TEST(StandardOutput, IsBinary) {
    Workspace workspace;
    const std::string path = workspace.path("out.bin");
    std::fflush(stdout);
    int saved = _dup(_fileno(stdout));
    std::FILE* file = std::fopen(path.c_str(), "w");  // text mode, as stdout starts
    ASSERT_NE(file, nullptr);
    _dup2(_fileno(file), _fileno(stdout));
    std::fclose(file);

    platform::Stream out = platform::standard_output();
    platform::write_text(out, std::string("a\nb\x1a\r\n", 6));
    EXPECT_TRUE(platform::close_stream(out));

    _dup2(saved, _fileno(stdout));
    _close(saved);
    _setmode(_fileno(stdout), _O_TEXT);
    EXPECT_EQ(testing_support::read_file(path), std::string("a\nb\x1a\r\n", 6));
}

TEST(BreakFlag, IsTheProcessesWithoutAConsole) {
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) {
        GTEST_SKIP() << "standard input is a console: the flag is its processed-input mode";
    }
    std::uint8_t before = platform::get_break_flag();
    platform::set_break_flag(1);
    EXPECT_EQ(platform::get_break_flag(), 1);
    platform::set_break_flag(0);
    EXPECT_EQ(platform::get_break_flag(), 0);
    platform::set_break_flag(before);
}

// Names in Greek and Chinese, spelled in UTF-8 as the manifest has every
// name taken: a file written under such a name is found under it by the
// system's wide-character calls, and read back through the layer.
TEST(NamesInAnyLanguage, AreWrittenAndReadBack) {
    Workspace workspace;
    // "Σχέδιο.HP1" and "图纸.hp1"
    for (const char* name :
         {"\xce\xa3\xcf\x87\xce\xad\xce\xb4\xce\xb9\xce\xbf.HP1", "\xe5\x9b\xbe\xe7\xba\xb8.hp1"}) {
        const std::string path = workspace.path(name);
        platform::Stream stream;
        ASSERT_TRUE(platform::open_stream(stream, path, platform::OpenMode::write_binary)) << name;
        platform::write_text(stream, "drawing");
        ASSERT_TRUE(platform::close_stream(stream));
        EXPECT_TRUE(fs::exists(utf8_path(path))) << name;
        ASSERT_TRUE(platform::open_stream(stream, path, platform::OpenMode::read_binary)) << name;
        char bytes[8] = {};
        EXPECT_EQ(platform::read_block(stream, bytes, sizeof bytes), 7u);
        platform::close_stream(stream);
    }
}

TEST(NameFromList, TakesUtf8AsItIsAndOtherBytesInTheAnsiCodePage) {
    // Valid UTF-8 (plain ASCII is too) stays as it is.
    EXPECT_EQ(platform::name_from_list("plot.hp1"), "plot.hp1");
    EXPECT_EQ(platform::name_from_list("\xce\xa3\xcf\x87.HP1"), "\xce\xa3\xcf\x87.HP1");
    EXPECT_EQ(platform::name_from_list(""), "");
    DWORD code_page = 0;
    GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                   reinterpret_cast<LPWSTR>(&code_page), sizeof code_page / sizeof(WCHAR));
    if (code_page != 1252) {
        GTEST_SKIP() << "the system's ANSI code page is " << code_page << ", not 1252";
    }
    // "Café.hp1" as a Western system wrote it, é as the one byte E9.
    EXPECT_EQ(platform::name_from_list("Caf\xe9.hp1"), "Caf\xc3\xa9.hp1");
}

TEST(ProgramDirectory, HoldsTheRunningProgram) {
    std::string directory = platform::program_directory();
    ASSERT_FALSE(directory.empty());
    EXPECT_TRUE(fs::exists(utf8_path(directory + "/weft_unit_tests.exe"))) << directory;
}

}  // namespace

// ---- Output files written whole -------------------------------------------

// An output shows under its name only when committed, replacing the older
// file; until then it is a hidden file named after it and the program, and
// the committed file is hidden no more. Abandoned, it leaves the older file.
TEST(OutputFile, TakesItsNameOnlyWhenCommitted) {
    Files files;
    const std::string name = files.path("myplot.hp1");

    platform::OutputFile output;
    ASSERT_TRUE(platform::open_output(output, name, "weftconv"));
    const std::string temporary = fs::path(output.temporary).filename().string();
    EXPECT_TRUE(temporary.starts_with(".myplot.hp1.weftconv-")) << temporary;
    EXPECT_EQ(temporary.size(), std::string(".myplot.hp1.weftconv-XXXXXX").size());
    DWORD hidden = GetFileAttributesA(output.temporary.c_str());
    ASSERT_NE(hidden, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(hidden & FILE_ATTRIBUTE_HIDDEN);
    platform::write_text(output.stream, "new bytes");
    EXPECT_EQ(testing_support::read_file(name), "picture");
    ASSERT_TRUE(platform::commit_output(output));
    EXPECT_EQ(testing_support::read_file(name), "new bytes");
    EXPECT_FALSE(GetFileAttributesA(name.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(fs::exists(files.path(temporary)));

    ASSERT_TRUE(platform::open_output(output, name, "weftconv"));
    platform::write_text(output.stream, "abandoned");
    platform::abandon_output(output);
    EXPECT_EQ(testing_support::read_file(name), "new bytes");
    EXPECT_FALSE(fs::exists(files.path(temporary)));
}

// A device is written in place (the printer port a page file may be sent
// to); a directory, or a colon past the drive, is no output name.
TEST(OutputFile, DevicesInPlaceDirectoriesRefused) {
    Files files;
    platform::OutputFile output;
    ASSERT_TRUE(platform::open_output(output, "NUL", "wefttile"));
    EXPECT_TRUE(output.temporary.empty());
    platform::write_text(output.stream, "page");
    EXPECT_TRUE(platform::commit_output(output));

    EXPECT_FALSE(platform::open_output(output, files.path("sub"), "wefttile"));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(platform::open_output(output, files.path("C:page.hpc"), "wefttile"));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(fs::exists(files.path("C")));
}
