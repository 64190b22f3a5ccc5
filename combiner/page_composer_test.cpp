#include "combiner/page_composer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/expected_page.h"
#include "tests/page_reader.h"
#include "tests/workspace.h"
#include "tools/raster_writer.h"

namespace weft {
namespace {

using testing_support::read_file;
using testing_support::read_page;
using testing_support::tile_picture;
using testing_support::write_file;

std::string entry_name(int entry) {
    return std::string(1, static_cast<char>('A' + entry - 1));
}

// Runs compose_page in a directory of its own, which is the current
// directory while a test runs, so entries are plain names.
class ComposePage : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = platform::current_directory();
        ASSERT_EQ(chdir(workspace_.dir.c_str()), 0);
    }
    void TearDown() override { EXPECT_EQ(chdir(home_.c_str()), 0); }

    // Writes entries 1 to `count` as a.hp1, b.hp1, ... (lower case on disk,
    // upper case in the list).
    void write_tiles(int count) {
        for (int i = 1; i <= count; ++i) {
            write_file(workspace_.path(std::string(1, static_cast<char>('a' + i - 1)) + ".hp1"),
                       tools::raster_file_bytes(tile_picture(i)));
        }
    }

    // Composes the page of `entries` and returns its body; the status line
    // text goes to `status` and the table as the composer left it to `table`.
    std::string compose(const std::vector<std::string>& entries, std::string* status = nullptr,
                        ListTable* table_out = nullptr) {
        ListTable table;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            table.slots[i + 1] = entries[i];
        }
        platform::Stream output;
        EXPECT_TRUE(platform::open_stream(output, "BODY.HPC", platform::OpenMode::write_binary));
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(compose_page(output, table, static_cast<int>(entries.size())).end, BodyEnd::done);
        std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(platform::close_stream(output));
        if (status != nullptr) {
            *status = printed;
        }
        if (table_out != nullptr) {
            *table_out = table;
        }
        return read_file(workspace_.path("BODY.HPC"));
    }

    std::vector<std::string> entries(int count) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            names.push_back(entry_name(i));
        }
        return names;
    }

    std::string home_;
    testing_support::Workspace workspace_;
};

// The band's opening: cursor to x 260, y 120, then start raster.
const std::string kFirstBandStart =
    "\x1b*p 260x 120Y"  // cursor to the band's top-left corner
    "\x1b*r1A";         // start raster graphics

TEST_F(ComposePage, WritesEachDotRowAsTheImagesRowsWithGapsBetween) {
    const struct {
        int images = 0;
        std::string command{};  // the transfer command of every row
        std::size_t row_length = 0;
    } cases[] = {
        // One image: its 80 bytes.
        {.images = 1, .command = "\x1b*b  80W", .row_length = 88},
        // Two: 80, 7 zeros, 80.
        {.images = 2, .command = "\x1b*b 167W", .row_length = 175},
        // Three: 80, 7 zeros, 80, 7 zeros, 80.
        {.images = 3, .command = "\x1b*b 254W", .row_length = 262},
    };
    write_tiles(3);
    for (const auto& c : cases) {
        std::string body = compose(entries(c.images));
        ASSERT_EQ(body.substr(0, kFirstBandStart.size()), kFirstBandStart);
        for (int row : {0, 1, 241, 479}) {
            std::string expected = c.command;
            for (int i = 1; i <= c.images; ++i) {
                if (i > 1) {
                    expected += std::string(7, '\0');
                }
                expected += tools::packed_row(tile_picture(i), row, 80);
            }
            ASSERT_EQ(expected.size(), c.row_length);
            std::size_t at = kFirstBandStart.size() + static_cast<std::size_t>(row) * c.row_length;
            EXPECT_EQ(body.substr(at, c.row_length), expected)
                << c.images << " images, row " << row;
        }
        std::size_t end = kFirstBandStart.size() + 480 * c.row_length;
        EXPECT_EQ(body.substr(end, 4), "\x1b*rB") << c.images << " images";
    }
}

TEST_F(ComposePage, PlacesBandsAndLabelsOnTheirGrid) {
    struct Block {
        int x, y, row_bytes;
    };
    struct Label {
        int x, y;
    };
    const struct {
        int count = 0;
        std::vector<Block> blocks{};  // x, y and the bytes of every row
        std::vector<Label> labels{};  // x and y
    } cases[] = {
        // One entry: one band of one.
        {.count = 1, .blocks = {{260, 120, 80}}, .labels = {{400, 650}}},
        // Two entries: one band of two.
        {.count = 2, .blocks = {{260, 120, 167}}, .labels = {{400, 650}, {1096, 650}}},
        // Four: a full band, then entry 4 alone on the second.
        {.count = 4,
         .blocks = {{260, 120, 254}, {260, 690, 80}},
         .labels = {{400, 650}, {1096, 650}, {1792, 650}, {400, 1220}}},
        // Fifteen: five full bands, the last at y 2400 with labels at 2930.
        {.count = 15,
         .blocks = {{260, 120, 254},
                    {260, 690, 254},
                    {260, 1260, 254},
                    {260, 1830, 254},
                    {260, 2400, 254}},
         .labels = {{400, 650},
                    {1096, 650},
                    {1792, 650},
                    {400, 1220},
                    {1096, 1220},
                    {1792, 1220},
                    {400, 1790},
                    {1096, 1790},
                    {1792, 1790},
                    {400, 2360},
                    {1096, 2360},
                    {1792, 2360},
                    {400, 2930},
                    {1096, 2930},
                    {1792, 2930}}},
    };
    write_tiles(15);
    for (const auto& c : cases) {
        testing_support::Page page = read_page(compose(entries(c.count)));
        ASSERT_EQ(page.blocks.size(), c.blocks.size()) << c.count << " entries";
        for (std::size_t b = 0; b < c.blocks.size(); ++b) {
            EXPECT_EQ(page.blocks[b].x, c.blocks[b].x);
            EXPECT_EQ(page.blocks[b].y, c.blocks[b].y);
            EXPECT_EQ(page.blocks[b].row_bytes, std::vector<int>(480, c.blocks[b].row_bytes));
        }
        ASSERT_EQ(page.texts.size(), c.labels.size()) << c.count << " entries";
        for (std::size_t t = 0; t < c.labels.size(); ++t) {
            EXPECT_EQ(page.texts[t].x, c.labels[t].x);
            EXPECT_EQ(page.texts[t].y, c.labels[t].y);
            EXPECT_EQ(page.texts[t].text, "       " + entry_name(static_cast<int>(t) + 1) + ".HP1");
        }
        EXPECT_EQ(page.resets, 0);
    }
}

TEST_F(ComposePage, PutsEveryPictureWholeAtItsPlaceAndNothingElse) {
    write_tiles(15);
    std::string body = compose(entries(15));
    EXPECT_NE(body.find("\x1b*p 260x2400Y"), std::string::npos);  // four digits, no blank
    testing_support::Page page = read_page(body);

    const tools::Bitmap expected = testing_support::expected_page(15);
    EXPECT_TRUE(page.bitmap.dots == expected.dots);
}

TEST_F(ComposePage, ShowsEachBandOnTheStatusLineAndWipesIt) {
    write_tiles(4);
    std::string status;
    compose(entries(4), &status);
    const std::string wipe(80, ' ');
    EXPECT_EQ(status,
              "Input files:"
              " A.HP1               "
              " B.HP1               "
              " C.HP1               " +
                  wipe +
                  "Input file:"
                  " D.HP1               " +
                  wipe);
}

TEST_F(ComposePage, WritesAndPrintsNothingWithoutEntries) {
    std::string status;
    EXPECT_EQ(compose({}, &status), "");
    EXPECT_EQ(status, "");
}

TEST_F(ComposePage, ReadsEveryEntryAsAnHp1FileAndLabelsItWithThatName) {
    write_file(workspace_.path("a.hp1"), tools::raster_file_bytes(tile_picture(1)));
    write_file(workspace_.path("sub.hp1"), tools::raster_file_bytes(tile_picture(2)));
    write_file(workspace_.path("longername12.hp1"), tools::raster_file_bytes(tile_picture(3)));
    ListTable table;
    testing_support::Page page = read_page(compose(
        {
            "A.HP2",         // another extension: replaced
            "SUB.D/X.HP1",   // a dot in the directory part cuts there
            "LONGERNAME12",  // no extension; the label is longer than 12
        },
        nullptr, &table));
    EXPECT_EQ(table.slots[1], "A.HP1");
    EXPECT_EQ(table.slots[2], "SUB.HP1");
    EXPECT_EQ(table.slots[3], "LONGERNAME12.HP1");
    ASSERT_EQ(page.texts.size(), 3u);
    EXPECT_EQ(page.texts[0].text, "       A.HP1");
    EXPECT_EQ(page.texts[1].text, "     SUB.HP1");
    EXPECT_EQ(page.texts[2].text, "LONGERNAME12.HP1");
}

TEST_F(ComposePage, FillsTheRowsPastTheEndOfAShortFileWithWhite) {
    // a.hp1 ends in the middle of its 101st record, after 40 of its data
    // bytes; b.hp1 is whole.
    tools::RasterLayout layout;
    layout.rows_written = 100;
    std::string bytes = tools::raster_file_bytes(tile_picture(1), layout);
    bytes += "\x1b*b0080W" + tools::packed_row(tile_picture(1), 100, 40);
    write_file(workspace_.path("a.hp1"), bytes);
    write_file(workspace_.path("b.hp1"), tools::raster_file_bytes(tile_picture(2)));

    std::string body = compose({"A", "B"});
    const std::size_t row_length = 175;
    for (int row : {99, 100, 101, 479}) {
        std::string first;
        if (row < 100) {
            first = tools::packed_row(tile_picture(1), row, 80);
        } else if (row == 100) {
            first = tools::packed_row(tile_picture(1), row, 40) + std::string(40, '\0');
        } else {
            first = std::string(80, '\0');
        }
        std::string expected = "\x1b*b 167W" + first + std::string(7, '\0') +
                               tools::packed_row(tile_picture(2), row, 80);
        std::size_t at = kFirstBandStart.size() + static_cast<std::size_t>(row) * row_length;
        EXPECT_EQ(body.substr(at, row_length), expected) << "row " << row;
    }
    EXPECT_EQ(body.substr(kFirstBandStart.size() + 480 * row_length, 4), "\x1b*rB");
}

}  // namespace
}  // namespace weft
