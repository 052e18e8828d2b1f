/*
 * Checks how UTF-16 text typed in an editor becomes the stored bytes of an item list. Each table
 * case loads byte lines, types a whole new text over them and compares the lines and the
 * final-break flag. A line whose text matches a loaded one gets that line's bytes back; other
 * lines are encoded to suit the list, in Latin-1 or UTF-8. The last test covers splitTypedLines,
 * which cuts typed text at its breaks, on its own.
 */
#include "record/item_list.h"
#include "record/typed_lines.h"

#include <gtest/gtest.h>

using vimtally::ItemList;
using vimtally::TextLines;

namespace {

using Lines = std::vector<std::string>;

// A typed text whose lines are separated by U+2029, as a rich text editor's text is.
std::u16string paragraphs(std::initializer_list<std::u16string_view> lines) {
    // Separators go between lines only, so a text ending in a break is written with an empty last
    // entry: {u"Tea", u""} gives "Tea" and one U+2029.
    std::u16string text;
    bool first = true;
    for (std::u16string_view line : lines) {
        if (!first)
            text += u'\u2029';
        text += line;
        first = false;
    }
    return text;
}

struct TypedCase {
    const char* name;
    Lines loaded;
    std::u16string text;
    Lines stored;
    bool endsWithBreak;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

// The bytes a list gives back after its whole text was typed over the loaded lines.
class TypedLineBytes : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedLineBytes, KeepLoadedBytesAndTheListsEncoding) {
    const TypedCase& c = GetParam();
    ItemList list;
    // Loaded with a final break each time, while many cases expect false: the flag afterwards
    // comes from the typed text.
    list.setLines({c.loaded, true});
    list.setText(c.text);
    EXPECT_EQ(list.textLines(), (TextLines{c.stored, c.endsWithBreak}));
}

const Lines latin1List{"caf\xe9", "cr\xe8me"};

// The byte E9 is é in Latin-1, and C3 A9 is é in UTF-8. Typed "Ã©" would be C3 A9 in Latin-1 and
// read back as é, so it is stored as UTF-8 even in a Latin-1 list. A euro sign, which Latin-1
// lacks, turns its whole line to UTF-8, the è included. Two lines typed alike take the loaded
// bytes in loaded order. Some literals are split because a hex escape would swallow a following
// letter such as b.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedLineBytes,
    ::testing::Values(
        TypedCase{"UntouchedLatin1LineKeepsItsBytesBesideAnEditedOne",
                  {"caf\xe9", "Tea"},
                  paragraphs({u"café", u"Teas"}),
                  {"caf\xe9", "Teas"},
                  false},
        TypedCase{"NewLineOfALatin1ListIsLatin1",
                  latin1List,
                  paragraphs({u"café", u"crème", u"thé"}),
                  {"caf\xe9", "cr\xe8me", "th\xe9"},
                  false},
        TypedCase{"ACharacterLatin1CannotHoldMakesItsLineUtf8",
                  latin1List,
                  paragraphs({u"café", u"crème 5 €"}),
                  {"caf\xe9", "cr\xc3\xa8me 5 \xe2\x82\xac"},
                  false},
        TypedCase{"Latin1BytesThatWouldReadAsUtf8AreStoredAsUtf8",
                  latin1List,
                  paragraphs({u"Ã©"}),
                  {"\xc3\x83\xc2\xa9"},
                  false},
        TypedCase{"NewLineOfAUtf8ListIsUtf8",
                  {"caf\xc3\xa9"},
                  paragraphs({u"café", u"thé"}),
                  {"caf\xc3\xa9", "th\xc3\xa9"},
                  false},
        TypedCase{"NewLineOfAnAsciiListIsUtf8",
                  {"Tea"},
                  paragraphs({u"Tea", u"thé"}),
                  {"Tea", "th\xc3\xa9"},
                  false},
        TypedCase{"MoreLatin1LinesThanUtf8OnesMakeALatin1List",
                  {"caf\xe9", "cr\xe8me", "th\xc3\xa9"},
                  paragraphs({u"pré"}),
                  {"pr\xe9"},
                  false},
        TypedCase{"OneTextInBothEncodingsEachKeepsItsBytesInOrder",
                  {"caf\xe9", "caf\xc3\xa9"},
                  paragraphs({u"Oats", u"café", u"café"}),
                  {"Oats", "caf\xe9", "caf\xc3\xa9"},
                  false},
        TypedCase{"MovedAndDeletedLinesKeepTheirBytes",
                  {"b\xe9", "a\xe9", "c"},
                  paragraphs({u"c", u"aé"}),
                  {"c", "a\xe9"},
                  false},
        TypedCase{"NoBreakSpaceKept",
                  {"a\xa0"
                   "b"},
                  paragraphs({u"a\u00a0b", u"x"}),
                  {"a\xa0"
                   "b",
                   "x"},
                  false},
        TypedCase{"ByteOrderMarkedLineRetypedGetsItsBytesBack",
                  {"\xef\xbb\xbf"
                   "caf\xc3\xa9"},
                  paragraphs({u"Tea", u"café"}),
                  {"Tea", "\xef\xbb\xbf"
                          "caf\xc3\xa9"},
                  false},
        TypedCase{"FinalBreak", {"Tea"}, paragraphs({u"Tea", u""}), {"Tea"}, true},
        TypedCase{
            "NewlineAndLineSeparatorBreakLinesToo", {}, u"a\nb\u2028c\n", {"a", "b", "c"}, true},
        TypedCase{"BlankLines", {""}, paragraphs({u"", u"", u"x"}), {"", "", "x"}, false},
        TypedCase{"EmptyText", {"Tea"}, u"", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitTypedLines, EveryKindOfBreakEndsALine) {
    using Split = std::vector<std::u16string>;
    // Empty text still splits into one empty line, whereas the list in the EmptyText case stores
    // none.
    EXPECT_EQ(vimtally::splitTypedLines(u""), Split{u""});
    EXPECT_EQ(vimtally::splitTypedLines(u"a\r\nb\rc\nd\u2028e\u2029f"),
              (Split{u"a", u"b", u"c", u"d", u"e", u"f"}));
    // The breaks are LF, CR and CR LF, so three breaks give four empty lines.
    EXPECT_EQ(vimtally::splitTypedLines(u"\n\r\r\n"), (Split{u"", u"", u"", u""}));
}

} // namespace
