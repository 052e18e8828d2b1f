/*
 * Checks that data goes back to the directory entry it was read from, although names match
 * whatever their ASCII case. A read returns a FileOrigin beside the bytes or lines, and the tests
 * hand that origin to replaceFileContents, writeEditorFile or saveGrid, mostly with a name in
 * another case. They then compare the whole folder, names and bytes together, so a write to the
 * wrong entry or a stray new file fails. The last test takes the content fingerprint, one part of
 * the origin, by itself.
 */
#include "record/sheet.h"
#include "storage/file_io.h"
#include "storage/grid_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using Files = std::map<std::string, std::string>;

// The names are opened relative to the current folder. A file that cannot be opened counts as an
// empty one.
Files filesIn(const std::set<std::string>& names) {
    Files files;
    for (const std::string& name : names) {
        std::ifstream in(name, std::ios::binary);
        files[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
}

struct CaseNames {
    const char* name;
    Files before;
    std::string read; // the entry start-up reads for "hfood.txt"
    Files after;      // once "Hfood.txt" is written with what start-up read
};

// GoogleTest finds this by argument-dependent lookup and names the case in its output instead of
// dumping the struct's bytes.
void PrintTo(const CaseNames& c, std::ostream* os) {
    *os << c.name;
}

class NamesDifferingInCase : public TempDirTest, public ::testing::WithParamInterface<CaseNames> {};

// Reading one entry and writing another brought back marks deleted on Sunday every Monday.
TEST_P(NamesDifferingInCase, TheEntryReadIsTheEntryWritten) {
    const CaseNames& c = GetParam();
    for (const auto& [name, bytes] : c.before)
        writeFile(name, bytes);
    const vimtally::DataFileBytes read = vimtally::readDataFile("hfood.txt");
    EXPECT_EQ(read.origin.name, c.read);
    EXPECT_EQ(read.bytes, c.before.at(c.read));
    // In BothDesignNames an exact "Hfood.txt" exists, yet the origin must send the text to
    // "hfood.txt".
    vimtally::replaceFileContents("Hfood.txt", "written", read.origin);
    EXPECT_EQ(filesIn(entries()), c.after);
}

// In NeitherDesignName no entry matches exactly, so the first in byte order is read: "HFOOD.TXT"
// comes before "hFood.txt" because 'H' (0x48) is less than 'h' (0x68).
INSTANTIATE_TEST_SUITE_P(
    Cases, NamesDifferingInCase,
    ::testing::Values(CaseNames{"BothDesignNames",
                                {{"hfood.txt", "read"}, {"Hfood.txt", "other"}},
                                "hfood.txt",
                                {{"hfood.txt", "written"}, {"Hfood.txt", "other"}}},
                      CaseNames{"OnlyTheWrittenName",
                                {{"Hfood.txt", "read"}},
                                "Hfood.txt",
                                {{"Hfood.txt", "written"}}},
                      CaseNames{"NeitherDesignName",
                                {{"hFood.txt", "other"}, {"HFOOD.TXT", "read"}},
                                "HFOOD.TXT",
                                {{"hFood.txt", "other"}, {"HFOOD.TXT", "written"}}}),
    [](const auto& info) { return std::string(info.param.name); });

using DataFileOrigin = TempDirTest;

TEST_F(DataFileOrigin, SaysWhatWasRead) {
    writeFile("MEM1.txt", "Oats\r\nRye");
    const vimtally::DataFileLines read = vimtally::readDataLines("mem1.txt");
    EXPECT_EQ(read.text.lines, (std::vector<std::string>{"Oats", "Rye"}));
    struct stat st {};
    ASSERT_EQ(::stat("MEM1.txt", &st), 0);
    // The origin holds the name found in the folder, not the one asked for, and the size in bytes
    // before line splitting: 4 + 2 + 3 = 9.
    EXPECT_EQ(read.origin, (vimtally::FileOrigin{"MEM1.txt", st.st_dev, st.st_ino, 9,
                                                 vimtally::contentFingerprint("Oats\r\nRye")}));
}

// Once the entry read is gone, the usual matching applies again.
TEST_F(DataFileOrigin, WithTheEntryReadGoneTheMatchingNameIsWritten) {
    writeFile("tot.cfg", "1");
    const vimtally::FileOrigin origin = vimtally::readDataFile("tot.cfg").origin;
    // The inode and the bytes stay the same, but the name in the origin no longer exists, so
    // "tot.cfg" has to find "TOT.CFG" by case.
    std::filesystem::rename("tot.cfg", "TOT.CFG");
    vimtally::writeEditorFile("tot.cfg", {{"2"}, false}, origin);
    EXPECT_EQ(filesIn(entries()), (Files{{"TOT.CFG", "2"}}));
    std::filesystem::remove("TOT.CFG");
    // Now nothing matches in any case, and the file is created under the name given.
    vimtally::writeEditorFile("tot.cfg", {{"3"}, false}, origin);
    EXPECT_EQ(filesIn(entries()), (Files{{"tot.cfg", "3"}}));
}

TEST_F(DataFileOrigin, SheetsComeBackToTheEntryTheyWereLoadedFrom) {
    const std::string sheetFile = "2\r\n2\r\na,b\r\nc,d\r\n";
    writeFile("hfood.txt", sheetFile);
    writeFile("Hfood.txt", "untouched");
    vimtally::Sheet sheet;
    const vimtally::FileOrigin origin = vimtally::loadGrid(sheet, "hfood.txt");
    EXPECT_EQ(origin.name, "hfood.txt");
    // Column 1, row 1 is the "d" of the second row line.
    sheet.setCell(1, 1, "Y");
    vimtally::saveGrid(sheet, "Hfood.txt", origin);
    EXPECT_EQ(filesIn(entries()),
              (Files{{"hfood.txt", "2\r\n2\r\na,b\r\nc,Y\r\n"}, {"Hfood.txt", "untouched"}}));
}

TEST(ContentFingerprint, EveryChangeWithinAWordAndEveryLengthCounts) {
    const std::string text = "000150\r\n000300\r\n000450\r\n";
    const std::uint64_t original = vimtally::contentFingerprint(text);
    for (std::size_t i = 0; i < text.size(); ++i)
        for (const char c : {'\0', '1', '\xFF'}) {
            // Each of the 24 bytes is set to each of three values, apart from the one '1' that is
            // there already, which gives 71 altered texts.
            std::string changed = text;
            if (changed[i] == c)
                continue;
            changed[i] = c;
            EXPECT_NE(vimtally::contentFingerprint(changed), original) << i;
        }
    // A hash that pads its last word with zeros and leaves out the length would miss an added NUL.
    EXPECT_NE(vimtally::contentFingerprint(text + '\0'), original);
    EXPECT_NE(vimtally::contentFingerprint(""), vimtally::contentFingerprint(std::string(1, '\0')));
    EXPECT_EQ(vimtally::contentFingerprint(std::string(text)), original);
}

} // namespace
