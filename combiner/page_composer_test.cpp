#include "combiner/page_composer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/platform.h"
#include "tests/page_reader.h"
#include "tests/run_program.h"
#include "tools/raster_writer.h"

namespace weft {
namespace {

using testing_support::read_page;

// Each image's top-left corner on the page, by column and by band.
constexpr int kImageLeft[] = {260, 956, 1652};
constexpr int kImageTop[] = {120, 690, 1260, 1830, 2400};

// A picture per entry (1 to 15), each different and showing its number.
tools::Bitmap picture(int entry) {
    static const char* const kPatterns[] = {"number",  "disc",  "stripes",
                                            "checker", "rings", "arrow"};
    return tools::draw_pattern(kPatterns[entry % 6], kImageWidth, kImageHeight, entry);
}

std::string entry_name(int entry) {
    return std::string(1, static_cast<char>('A' + entry - 1));
}

// Runs compose_page in a directory of its own, which is the current
// directory while a test runs, so entries are plain names.
class ComposePage : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = platform::current_directory();
        directory_ = testing_support::make_temp_directory();
        ASSERT_EQ(chdir(directory_.c_str()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(home_.c_str()), 0);
        testing_support::remove_tree(directory_);
    }

    // Writes entries 1 to `count` as a.hp1, b.hp1, ... (lower case on disk,
    // upper case in the list).
    void write_tiles(int count) {
        for (int i = 1; i <= count; ++i) {
            testing_support::write_file(directory_ + "/" + static_cast<char>('a' + i - 1) + ".hp1",
                                        tools::raster_file_bytes(picture(i)));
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
        compose_page(output, table, static_cast<int>(entries.size()), "BODY.HPC");
        std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(platform::close_stream(output));
        if (status != nullptr) {
            *status = printed;
        }
        if (table_out != nullptr) {
            *table_out = table;
        }
        return testing_support::read_file(directory_ + "/BODY.HPC");
    }

    std::vector<std::string> entries(int count) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            names.push_back(entry_name(i));
        }
        return names;
    }

    std::string home_;
    std::string directory_;
};

// The band's opening: cursor to x 260, y 120, then start raster.
const std::string kFirstBandStart =
    "\x1b*p 260x 120Y"  // cursor to the band's top-left corner
    "\x1b*r1A";         // start raster graphics

TEST_F(ComposePage, WritesEachDotRowAsTheImagesRowsWithGapsBetween) {
    const struct {
        int images;
        std::string command;  // the transfer command of every row
        std::size_t row_length;
    } cases[] = {
        {1, "\x1b*b  80W", 88},   // one image: its 80 bytes
        {2, "\x1b*b 167W", 175},  // two: 80, 7 zeros, 80
        {3, "\x1b*b 254W", 262},  // three: 80, 7 zeros, 80, 7 zeros, 80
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
                expected += tools::packed_row(picture(i), row, 80);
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
        int count;
        std::vector<Block> blocks;
        std::vector<Label> labels;
    } cases[] = {
        // one entry: one band of one
        {1, {{260, 120, 80}}, {{400, 650}}},
        // two entries: one band of two
        {2, {{260, 120, 167}}, {{400, 650}, {1096, 650}}},
        // four: a full band, then entry 4 alone on the second
        {4, {{260, 120, 254}, {260, 690, 80}}, {{400, 650}, {1096, 650}, {1792, 650}, {400, 1220}}},
        // fifteen: five full bands, the last at y 2400 with labels at 2930
        {15,
         {{260, 120, 254}, {260, 690, 254}, {260, 1260, 254}, {260, 1830, 254}, {260, 2400, 254}},
         {{400, 650},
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

    tools::Bitmap expected =
        tools::blank_bitmap(testing_support::kPageWidth, testing_support::kPageHeight);
    for (int i = 1; i <= 15; ++i) {
        tools::Bitmap image = picture(i);
        int left = kImageLeft[(i - 1) % 3];
        int top = kImageTop[(i - 1) / 3];
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                tools::set_dot(expected, left + x, top + y, tools::dot(image, x, y));
            }
        }
    }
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
    testing_support::write_file(directory_ + "/a.hp1", tools::raster_file_bytes(picture(1)));
    testing_support::write_file(directory_ + "/sub.hp1", tools::raster_file_bytes(picture(2)));
    testing_support::write_file(directory_ + "/longername12.hp1",
                                tools::raster_file_bytes(picture(3)));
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
    std::string bytes = tools::raster_file_bytes(picture(1), layout);
    bytes += "\x1b*b0080W" + tools::packed_row(picture(1), 100, 40);
    testing_support::write_file(directory_ + "/a.hp1", bytes);
    testing_support::write_file(directory_ + "/b.hp1", tools::raster_file_bytes(picture(2)));

    std::string body = compose({"A", "B"});
    const std::size_t row_length = 175;
    for (int row : {99, 100, 101, 479}) {
        std::string first;
        if (row < 100) {
            first = tools::packed_row(picture(1), row, 80);
        } else if (row == 100) {
            first = tools::packed_row(picture(1), row, 40) + std::string(40, '\0');
        } else {
            first = std::string(80, '\0');
        }
        std::string expected =
            "\x1b*b 167W" + first + std::string(7, '\0') + tools::packed_row(picture(2), row, 80);
        std::size_t at = kFirstBandStart.size() + static_cast<std::size_t>(row) * row_length;
        EXPECT_EQ(body.substr(at, row_length), expected) << "row " << row;
    }
    EXPECT_EQ(body.substr(kFirstBandStart.size() + 480 * row_length, 4), "\x1b*rB");
}

}  // namespace
}  // namespace weft
