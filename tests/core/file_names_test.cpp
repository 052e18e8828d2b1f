/*
 * Checks how a requested name is matched to a directory entry, and that reading, writing and the
 * existence check agree on it. An exact name wins, then the first entry in byte order that differs
 * just in ASCII case; with no match, a write uses the name as given and a read fails.
 */
#include "error_of.h"
#include "storage/file_io.h"
#include "storage/file_names.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

using FileNames = TempDirTest;
using Names = std::set<std::string>;

TEST_F(FileNames, ReadFindsTheFileWhateverItsCase) {
    writeFile("Hfood.txt", "101\r\n");
    EXPECT_EQ(vimtally::findFileName("hfood.txt"), "Hfood.txt");
    EXPECT_EQ(vimtally::readDataFile("hfood.txt").bytes, "101\r\n");
    EXPECT_EQ(vimtally::readDataFile("HFOOD.TXT").bytes, "101\r\n");
    EXPECT_TRUE(vimtally::dataFileExists("hFoOd.TxT"));
}

TEST_F(FileNames, ExactNameWinsElseTheFirstInOrder) {
    writeFile("a.txt", "lower");
    writeFile("A.txt", "upper");
    writeFile("A.TXT", "both");
    EXPECT_EQ(vimtally::findFileName("a.txt"), "a.txt");
    EXPECT_EQ(vimtally::findFileName("A.txt"), "A.txt");
    // "A.TXT" and "A.txt" both come before "a.txt", and 'T' (0x54) is less than 't' (0x74).
    EXPECT_EQ(vimtally::findFileName("a.TXT"), "A.TXT");
}

TEST_F(FileNames, OnlyAsciiLettersFoldAndNamesMustBeWhole) {
    // 0xC9 and 0xE9 are the two cases of one letter in Latin-1 and differ by 0x20 as ASCII cases
    // do, but they must not fold.
    writeFile("caf\xC9.txt", "x");
    writeFile("mem1.txt.bak", "x");
    EXPECT_EQ(vimtally::findFileName("caf\xE9.txt"), std::nullopt);
    EXPECT_EQ(vimtally::findFileName("mem1.txt"), std::nullopt);
    EXPECT_FALSE(vimtally::dataFileExists("mem1.txt"));
    EXPECT_EQ(vimtally::fileNameToWrite("mem1.txt"), "mem1.txt");
}

TEST_F(FileNames, WriteOverwritesTheFileUnderItsOwnName) {
    writeFile("hfood.txt", "old");
    vimtally::replaceFileContents("Hfood.txt", "new");
    EXPECT_EQ(entries(), Names{"hfood.txt"});
    EXPECT_EQ(readFile("hfood.txt"), "new");
}

TEST_F(FileNames, WriteCreatesUnderTheNameGiven) {
    vimtally::replaceFileContents("Hfood.txt", "new");
    EXPECT_EQ(entries(), Names{"Hfood.txt"});
    EXPECT_EQ(vimtally::readDataFile("hfood.txt").bytes, "new");
}

TEST_F(FileNames, MissingFileCannotBeOpenedUnderTheNameAsked) {
    EXPECT_EQ(errorOf([] { vimtally::readDataFile("hfood.txt").bytes; }),
              "Cannot open file hfood.txt");
    EXPECT_FALSE(vimtally::dataFileExists("hfood.txt"));
}

} // namespace
