/*
 * Fixes how a row of cells becomes one line of comma text and how such a line is cut up again. Two
 * tables of cases run the writer and the reader separately, then the last tests chain them. The
 * two are not exact inverses: an empty item is read as a single space, and a comma at the end
 * yields no item after it.
 */
#include "storage/comma_text.h"

#include <gtest/gtest.h>

namespace {

using Cells = std::vector<std::string>;

struct WriteCase {
    const char* name;
    Cells cells;
    std::string line;
};

// The test framework finds this by argument type, so it has to stay in the namespace of WriteCase.
// Failures then show the case's name.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteCommaText : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteCommaText, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(vimtally::writeCommaText(GetParam().cells), GetParam().line);
}

// Spaces, control codes, commas and quotes put a cell in quotes, with inner quotes doubled; bytes
// from 0x7F up stay bare. A lone empty cell is written as a quoted empty text, which tells it from
// a row with no cells.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteCommaText,
    ::testing::Values(
        WriteCase{
            "DesignRow", {"Runner Beans", "", "Y", "", "", "", "", ""}, "\"Runner Beans\",,Y,,,,,"},
        WriteCase{"DoubledQuotes", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
        WriteCase{"SingleSpace", {" "}, "\" \""}, WriteCase{"OneEmptyCell", {""}, "\"\""},
        WriteCase{"TwoEmptyCells", {"", ""}, ","}, WriteCase{"Comma", {"a,b", "c"}, "\"a,b\",c"},
        WriteCase{"QuoteInsideBareText", {"a\"b"}, "\"a\"\"b\""},
        WriteCase{"ControlCodes", {"\x01", "a\tb", "\x1F"}, "\"\x01\",\"a\tb\",\"\x1F\""},
        WriteCase{"HighBytesStayBare", {"caf\xE9", "\xA0", "\x80\xFF"}, "caf\xE9,\xA0,\x80\xFF"},
        WriteCase{"DeleteStaysBare", {"\x7F"}, "\x7F"}, WriteCase{"NoCells", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    std::string line;
    Cells items;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadCommaText : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadCommaText, CutsTheLineIntoItems) {
    EXPECT_EQ(vimtally::readCommaText(GetParam().line), GetParam().items);
}

// Outside quotes, control codes count as blanks. Without a closing quote the last character is
// lost: "abc gives ab, and "b has nothing left, so it gives a space. The NUL case passes its
// length, 6, since a plain literal would stop at the NUL and never test it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCommaText,
    ::testing::Values(ReadCase{"Empty", "", {}}, ReadCase{"OnlyBlanks", " \t\x01 ", {}},
                      ReadCase{"SpaceSeparatesBareItems", "a b,c", {"a", "b", "c"}},
                      ReadCase{"EmptyBetweenCommas", "a,,b", {"a", " ", "b"}},
                      ReadCase{"TrailingCommaGivesNoItem", "a,", {"a"}},
                      ReadCase{"LeadingComma", ",a", {" ", "a"}},
                      ReadCase{"BlanksAroundCommas", "  a  , ,\tb  ", {"a", " ", "b"}},
                      ReadCase{"EmptyQuoted", "\"\"", {" "}},
                      ReadCase{"QuotedSpace", "\" \"", {" "}},
                      ReadCase{"DoubledQuotes", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
                      ReadCase{"DesignRow",
                               "\"Runner Beans\",,Y,,,,,",
                               {"Runner Beans", " ", "Y", " ", " ", " ", " "}},
                      ReadCase{"StableRow",
                               "Salmon,\" \",Y,\" \",\" \",\" \",\" \",",
                               {"Salmon", " ", "Y", " ", " ", " ", " "}},
                      ReadCase{"TextAfterClosingQuoteIsNewItem", "\"ab\"c", {"ab", "c"}},
                      ReadCase{"SpaceAfterClosingQuote", "\"ab\" , c", {"ab", "c"}},
                      ReadCase{"MissingCloseDropsLastChar", "\"abc", {"ab"}},
                      ReadCase{"LoneQuote", "\"", {" "}},
                      ReadCase{"QuoteAndOneChar", "a,\"b", {"a", " "}},
                      ReadCase{"QuoteInsideBareItem", "a\"b,c", {"a\"b", "c"}},
                      ReadCase{"ControlCodesSkipped",
                               "\x01\x1F"
                               "a\x02,b",
                               {"a", "b"}},
                      ReadCase{"HighBytesAreText", "\xA0x\xA0,\x80", {"\xA0x\xA0", "\x80"}},
                      ReadCase{"NulEndsLine", std::string("a,b\0,c", 6), {"a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// No cell here is empty, as an empty one would come back as a space.
TEST(CommaText, CellsWithTextComeBackAsWritten) {
    const Cells cells = {"say \"hi\"", "a,b",       " lead",     "trail ", "Y",
                         "\"",         "\xE9t\xE9", "tab\there", "\"\"",   "x"};
    EXPECT_EQ(vimtally::readCommaText(vimtally::writeCommaText(cells)), cells);
}

// A sheet row of n cells read from a line: the cells after the last item stay empty.
Cells readRow(const std::string& line, std::size_t n) {
    // The reader can return fewer items than the row has cells: eight cells ending in an empty one
    // give seven items, and resize adds the eighth as empty.
    Cells row = vimtally::readCommaText(line);
    row.resize(n);
    return row;
}

TEST(CommaText, EmptyCellsSettleAsSpacesAfterOneCycle) {
    const Cells written = {"Salmon", "", "Y", "", "", "", "", ""};
    const Cells once = readRow(vimtally::writeCommaText(written), written.size());
    EXPECT_EQ(once, (Cells{"Salmon", " ", "Y", " ", " ", " ", " ", ""}));

    // The spaces are now quoted and read back as spaces, while the last cell is still empty and
    // again leaves just the closing comma, so further cycles change nothing.
    const std::string stable = vimtally::writeCommaText(once);
    EXPECT_EQ(stable, "Salmon,\" \",Y,\" \",\" \",\" \",\" \",");
    EXPECT_EQ(vimtally::writeCommaText(readRow(stable, written.size())), stable);
}

} // namespace
