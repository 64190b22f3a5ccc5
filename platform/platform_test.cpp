#include "platform/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/workspace.h"

namespace {

namespace fs = std::filesystem;

// A temporary directory holding a few files whose names differ in case.
struct NameTree {
    testing_support::Workspace workspace;
    fs::path root = workspace.dir;
    NameTree() {
        workspace.make_directory("HpDir");
        for (const char* name :
             {"HpDir/myplot.hp1", "HpDir/Both.hp1", "HpDir/BOTH.HP1", "HpDir/both.HP1"}) {
            testing_support::write_file(workspace.path(name), name);
        }
    }
};

TEST(ResolveName, CaseBlindComponents) {
    NameTree tree;
    const std::string base = tree.root.string() + "/";
    struct Case {
        const char* name;
        const char* resolved;
        bool keep_last;
    } cases[] = {
        // Upper-case name of a lower-case file, backslash separators.
        {"HPDIR\\MYPLOT.HP1", "HpDir/myplot.hp1", false},
        // The exact spelling wins over its case-variants.
        {"hpdir/Both.hp1", "HpDir/Both.hp1", false},
        // Among several variants, the first in byte order.
        {"hpdir/bOTH.hp1", "HpDir/BOTH.HP1", false},
        // A missing file keeps its spelling.
        {"hpdir/NEW.TF1", "HpDir/NEW.TF1", false},
        // A file to be created keeps its last component as built.
        {"HPDIR/MYPLOT.HP1", "HpDir/MYPLOT.HP1", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::resolve_name(base + c.name, c.keep_last), base + c.resolved) << c.name;
    }
}

TEST(ResolveName, RelativeAndDotComponents) {
    EXPECT_EQ(platform::resolve_name(".\\x\\..\\y"), "./x/../y");
    EXPECT_EQ(platform::resolve_name(""), "");
}

// Writes `bytes` to a temporary file and opens it as a text-mode list.
struct TextFile {
    testing_support::Workspace workspace;
    platform::Stream stream;
    explicit TextFile(const std::string& bytes) {
        const std::string path = workspace.path("text.lst");
        testing_support::write_file(path, bytes);
        EXPECT_TRUE(platform::open_stream(stream, path, platform::OpenMode::read_text));
    }
    ~TextFile() { platform::close_stream(stream); }
    std::vector<std::string> pieces(std::size_t limit) {
        std::vector<std::string> all;
        while (auto piece = platform::read_text_piece(stream, limit)) {
            all.push_back(*piece);
        }
        return all;
    }
};

TEST(ReadTextPiece, TextMode) {
    using Pieces = std::vector<std::string>;
    struct Case {
        const char* what = "";
        std::string bytes{};
        std::size_t limit = 0;  // characters a piece holds at most
        Pieces pieces{};
    } cases[] = {
        // The line ends of the system the lists come from.
        {.what = "CR LF becomes LF", .bytes = "a\r\nb\r\n", .limit = 79, .pieces = {"a\n", "b\n"}},
        // A CR not before a LF is an ordinary byte.
        {.what = "a lone CR stays", .bytes = "a\rb\n\r", .limit = 79, .pieces = {"a\rb\n", "\r"}},
        // Ctrl-Z marks the end of a text file.
        {.what = "1A ends the file",
         .bytes = "a\n\x1a"
                  "b\n",
         .limit = 79,
         .pieces = {"a\n"}},
        // A piece ends at the limit; the rest of the line follows.
        {.what = "a long line goes on in pieces",
         .bytes = "abcdefg\n",
         .limit = 3,
         .pieces = {"abc", "def", "g\n"}},
        // The line feed after a full piece comes alone.
        {.what = "exactly the limit, then its line feed",
         .bytes = "abc\nd",
         .limit = 3,
         .pieces = {"abc", "\n", "d"}},
        // The CR of a CR LF split by the limit is still dropped.
        {.what = "CR LF across the limit", .bytes = "ab\r\n", .limit = 2, .pieces = {"ab", "\n"}},
        // No piece at all.
        {.what = "empty", .bytes = "", .limit = 79, .pieces = {}},
    };
    for (const Case& c : cases) {
        TextFile file(c.bytes);
        EXPECT_EQ(file.pieces(c.limit), c.pieces) << c.what;
    }
}

// True when `name`, looked up as a file about to be created, names the open
// stream's file: how the programs keep an output from replacing an input.
bool same_file(const platform::Stream& stream, const std::string& name) {
    std::optional<platform::FileId> named = platform::file_id(name, true);
    return named && named == platform::file_id(stream);
}

TEST(Streams, SameFileSeesThroughCaseAndLinks) {
    NameTree tree;
    platform::Stream input;
    ASSERT_TRUE(platform::open_stream(input, (tree.root / "HPDIR/MYPLOT.HP1").string(),
                                      platform::OpenMode::read_binary));
    fs::create_symlink(tree.root / "HpDir/myplot.hp1", tree.root / "link.tf1");
    EXPECT_TRUE(same_file(input, (tree.root / "HpDir/myplot.hp1").string()));
    EXPECT_TRUE(same_file(input, (tree.root / "link.tf1").string()));
    EXPECT_FALSE(same_file(input, (tree.root / "HpDir/Both.hp1").string()));
    EXPECT_FALSE(same_file(input, (tree.root / "absent.tf1").string()));
    platform::close_stream(input);
}

TEST(Streams, ADirectoryIsNoFileToRead) {
    NameTree tree;
    platform::Stream stream;
    EXPECT_FALSE(platform::open_stream(stream, (tree.root / "hpdir").string(),
                                       platform::OpenMode::read_text));
    EXPECT_FALSE(platform::open_stream(stream, (tree.root / "HpDir").string(),
                                       platform::OpenMode::read_binary));
}

TEST(ProgramDirectory, HoldsTheRunningProgram) {
    std::string directory = platform::program_directory();
    ASSERT_FALSE(directory.empty());
    EXPECT_TRUE(fs::exists(directory + "/weft_tests")) << directory;
}

// On POSIX a name is bytes: a list's names are taken as they stand, in
// whatever encoding the list has.
TEST(NameFromList, IsTheBytesAsTheyStand) {
    for (const char* name : {"plot.hp1", "\xce\xa3\xcf\x87.HP1", "Caf\xe9.hp1", ""}) {
        EXPECT_EQ(platform::name_from_list(name), name);
    }
}

TEST(BreakFlag, SetThenGet) {
    std::uint8_t before = platform::get_break_flag();
    platform::set_break_flag(1);
    EXPECT_EQ(platform::get_break_flag(), 1);
    platform::set_break_flag(0);
    EXPECT_EQ(platform::get_break_flag(), 0);
    platform::set_break_flag(before);
}

}  // namespace

// A SIGINT that comes after the last check but before a read starts to wait
// must not leave that read waiting for ever: once the signal is recorded, the
// wait is broken off. Here the signal is recorded first, then a read waits on
// a pipe that nobody writes. Run in a child process, which the check ends.
TEST(Interrupt, AWaitBegunAfterTheSignalIsBrokenOff) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int ends[2];
        if (pipe(ends) != 0) {
            _exit(2);
        }
        platform::install_interrupt_handler([](int) { _exit(3); });
        raise(SIGINT);  // recorded; carried out only at the next check
        char byte = 0;
        ssize_t got = read(ends[0], &byte, 1);
        _exit(got < 0 && errno == EINTR ? 0 : 1);
    }
    int status = 0;
    pid_t ended = 0;
    for (int waited_ms = 0; waited_ms < 5000 && ended == 0; waited_ms += 10) {
        usleep(10'000);
        ended = waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the read still waited 5 s after the signal";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// ---- Output files written whole -------------------------------------------

// Returns the names in `directory`.
std::set<std::string> names_in(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// An output shows under its name only when committed, replacing the older
// file whole; until then it is a hidden file named after it and the program,
// with the permissions a new file gets; abandoned, it leaves the older file.
TEST(OutputFile, TakesItsNameOnlyWhenCommitted) {
    testing_support::Workspace workspace;
    const std::string name = workspace.path("plot.tf1");
    testing_support::write_file(name, "older");
    mode_t mask = umask(027);

    platform::OutputFile output;
    ASSERT_TRUE(platform::open_output(output, name, "weftconv"));
    platform::write_text(output.stream, "new bytes");
    std::set<std::string> while_written = names_in(workspace.dir);
    EXPECT_EQ(testing_support::read_file(name), "older");
    ASSERT_TRUE(platform::commit_output(output));
    umask(mask);

    ASSERT_EQ(while_written.size(), 2u);
    const std::string temporary = *while_written.begin();  // before "plot.tf1"
    EXPECT_TRUE(temporary.starts_with(".plot.tf1.weftconv-")) << temporary;
    EXPECT_EQ(temporary.size(), std::string(".plot.tf1.weftconv-XXXXXX").size()) << temporary;
    EXPECT_EQ(names_in(workspace.dir), std::set<std::string>{"plot.tf1"});
    EXPECT_EQ(testing_support::read_file(name), "new bytes");
    struct stat info {};
    ASSERT_EQ(stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "0666 less the umask";

    ASSERT_TRUE(platform::open_output(output, name, "weftconv"));
    platform::write_text(output.stream, "abandoned");
    platform::abandon_output(output);
    EXPECT_EQ(names_in(workspace.dir), std::set<std::string>{"plot.tf1"});
    EXPECT_EQ(testing_support::read_file(name), "new bytes");
}

// Finished outputs wait, hidden, and take their names together, in the order
// they were finished: of two outputs of one name the later stays.
TEST(OutputFile, FinishedOutputsTakeTheirNamesTogetherInOrder) {
    testing_support::Workspace workspace;
    const std::string first = workspace.path("a.tif");
    const std::string second = workspace.path("b.tif");
    testing_support::write_file(first, "older");
    const struct {
        const std::string& name;
        const char* bytes;
    } outputs[] = {
        {first, "first a"}, {second, "b"}, {first, "second a"},  // the same name again
    };
    for (const auto& each : outputs) {
        platform::OutputFile output;
        ASSERT_TRUE(platform::open_output(output, each.name, "weftconv"));
        platform::write_text(output.stream, each.bytes);
        ASSERT_TRUE(platform::finish_output(output));
    }
    EXPECT_EQ(testing_support::read_file(first), "older");
    EXPECT_EQ(names_in(workspace.dir).size(), 4u) << "a.tif and three hidden files";

    EXPECT_EQ(platform::place_outputs(true), std::vector<platform::OutputFailure>{});
    EXPECT_EQ(names_in(workspace.dir), (std::set<std::string>{"a.tif", "b.tif"}));
    EXPECT_EQ(testing_support::read_file(first), "second a");
    EXPECT_EQ(testing_support::read_file(second), "b");
    EXPECT_EQ(platform::place_outputs(true), std::vector<platform::OutputFailure>{})
        << "none waits any more";
}

// An output that cannot take its name is told, its temporary file removed.
TEST(OutputFile, AFinishedOutputThatCannotTakeItsNameIsTold) {
    testing_support::Workspace workspace;
    workspace.make_directory("sub");
    const std::string name = workspace.path("sub/a.tif");
    platform::OutputFile output;
    ASSERT_TRUE(platform::open_output(output, name, "weftconv"));
    platform::write_text(output.stream, "bytes");
    ASSERT_TRUE(platform::finish_output(output));
    fs::create_directory(name);  // a directory now stands in its way

    std::vector<platform::OutputFailure> failures = platform::place_outputs(true).value();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].name, name);
    EXPECT_FALSE(failures[0].error.empty());
    EXPECT_EQ(names_in(workspace.path("sub")), std::set<std::string>{"a.tif"});
    EXPECT_TRUE(fs::is_directory(name));
}

// What a name stands for decides how it is written: a device in place, a
// directory not at all, a symbolic link by replacing the file it points to.
TEST(OutputFile, DevicesDirectoriesAndLinks) {
    testing_support::Workspace workspace;
    platform::OutputFile output;

    ASSERT_TRUE(platform::open_output(output, "/dev/null", "wefttile"));
    EXPECT_TRUE(output.temporary.empty());
    platform::write_text(output.stream, "page");
    EXPECT_TRUE(platform::commit_output(output));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    workspace.make_directory("sub");
    errno = 0;
    EXPECT_FALSE(platform::open_output(output, workspace.path("sub"), "wefttile"));
    EXPECT_EQ(errno, EISDIR);

    workspace.make_directory("archive");
    testing_support::write_file(workspace.path("archive/page.hpc"), "older");
    fs::create_symlink("archive/page.hpc", workspace.path("page.hpc"));
    ASSERT_TRUE(platform::open_output(output, workspace.path("page.hpc"), "wefttile"));
    platform::write_text(output.stream, "new page");
    ASSERT_TRUE(platform::commit_output(output));
    EXPECT_TRUE(fs::is_symlink(workspace.path("page.hpc")));
    EXPECT_EQ(testing_support::read_file(workspace.path("archive/page.hpc")), "new page");
}

// The interrupt removes the temporary file of the output being written and
// puts the finished ones in place before its action runs; run in a child
// process, which the action ends.
TEST(OutputFile, TheInterruptRemovesTheTemporaryFile) {
    testing_support::Workspace workspace;
    const std::string name = workspace.path("plot.tf1");
    const std::string finished = workspace.path("done.tf1");
    testing_support::write_file(name, "older");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::install_interrupt_handler([](int) { _exit(3); });
        platform::OutputFile output;
        if (!platform::open_output(output, finished, "weftconv")) {
            _exit(2);
        }
        platform::write_text(output.stream, "whole");
        if (!platform::finish_output(output) || !platform::open_output(output, name, "weftconv")) {
            _exit(2);
        }
        platform::write_text(output.stream, "cut short");
        raise(SIGTERM);
        platform::write_text(output.stream, "more");  // its check carries the interrupt out
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(names_in(workspace.dir), (std::set<std::string>{"done.tf1", "plot.tf1"}));
    EXPECT_EQ(testing_support::read_file(name), "older");
    EXPECT_EQ(testing_support::read_file(finished), "whole");
}
