/*
 * Checks how a file's bytes are split into lines and how lines are joined into bytes again. A
 * table of cases runs through splitLines, with countLines held to the same number of lines. The
 * two joins differ at the end of the text: a list ends each line with CR LF, while editor text
 * ends with a break only when its flag says so. The last test sends bytes through splitLines and
 * joinEditorText together.
 */
#include "storage/text_lines.h"

#include <gtest/gtest.h>

using namespace std::string_literals;
using vimtally::TextLines;

namespace {

struct SplitCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    // Tells "a\r\n" from "a", which give the same single line.
    bool endsWithBreak;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLines, FollowsTheLineRules) {
    const auto& c = GetParam();
    const TextLines text = vimtally::splitLines(c.bytes);
    EXPECT_EQ(text.lines, c.lines);
    EXPECT_EQ(text.endsWithBreak, c.endsWithBreak);
    EXPECT_EQ(vimtally::countLines(c.bytes), c.lines.size());
}

// CR LF is one break, but LF CR is two, so "a\n\rb" has an empty line in the middle. A NUL ends
// the text and what follows it is dropped; the s suffix on those literals keeps the bytes behind
// the NUL in the string.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLines,
    ::testing::Values(SplitCase{"Empty", "", {}, false}, SplitCase{"NoBreak", "a", {"a"}, false},
                      SplitCase{"CrLf", "a\r\n", {"a"}, true},
                      SplitCase{"LoneLf", "a\n", {"a"}, true},
                      SplitCase{"LoneCr", "a\r", {"a"}, true},
                      SplitCase{"MixedBreaks", "a\r\nb\nc\rd", {"a", "b", "c", "d"}, false},
                      SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}, false},
                      SplitCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}, false},
                      SplitCase{"OnlyBreak", "\r\n", {""}, true},
                      SplitCase{"BlankLines", "\r\n\r\nx\r\n", {"", "", "x"}, true},
                      SplitCase{"NulEndsLine", "ab\0cd\r\nef\r\n"s, {"ab"}, false},
                      SplitCase{"NulAfterBreak", "ab\r\n\0cd"s, {"ab"}, true},
                      SplitCase{"NulFirst", "\0abc"s, {}, false},
                      SplitCase{"HighBytesAndBomKept",
                                "\xEF\xBB\xBFx\xFF\r\n\x80",
                                {"\xEF\xBB\xBFx\xFF", "\x80"},
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoinLines, ListLinesEachEndWithCrLf) {
    EXPECT_EQ(vimtally::joinListLines({}), "");
    EXPECT_EQ(vimtally::joinListLines({""}), "\r\n");
    EXPECT_EQ(vimtally::joinListLines({"000150", "", "x"}), "000150\r\n\r\nx\r\n");
}

TEST(JoinLines, EditorTextEndsWithBreakOnlyWhenItDid) {
    EXPECT_EQ(vimtally::joinEditorText({{}, false}), "");
    EXPECT_EQ(vimtally::joinEditorText({{"0"}, false}), "0");
    EXPECT_EQ(vimtally::joinEditorText({{"a", "b"}, false}), "a\r\nb");
    EXPECT_EQ(vimtally::joinEditorText({{"a", "b"}, true}), "a\r\nb\r\n");
    // An empty last line without a final break gives the same bytes as {"a"} with one, so reading
    // them back yields the latter.
    EXPECT_EQ(vimtally::joinEditorText({{"a", ""}, false}), "a\r\n");
}

TEST(JoinLines, EditorTextReadBackIsWrittenWithCrLf) {
    const std::pair<std::string, std::string> cases[] = {
        {"1234\r\n", "1234\r\n"}, {"1234", "1234"},         {"a\nb\n", "a\r\nb\r\n"},
        {"a\rb", "a\r\nb"},       {"a\n\rb", "a\r\n\r\nb"},
    };
    for (const auto& [read, written] : cases)
        EXPECT_EQ(vimtally::joinEditorText(vimtally::splitLines(read)), written) << read;
}

} // namespace
