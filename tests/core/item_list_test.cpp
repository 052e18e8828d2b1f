/*
 * Drives an editable list of text lines through loading, editing, undoing, taking the lines out
 * and watching for changes. The table-driven cases compare two sides of the same list: the UTF-16
 * text it shows and the bytes it gives back for storing, which must stay as loaded wherever
 * nothing was edited. What an edit reports (first line, lines added, lines removed) is just what
 * is needed to put the old lines back. The later tests cover limits, ownership of the bytes and
 * the observer calls, including views that leave and a list that dies while watched.
 */
#include "record/item_list.h"

#include <gtest/gtest.h>

using vimtally::ItemList;
using vimtally::ItemListObserver;
using vimtally::LineRuns;
using vimtally::TextLines;
using vimtally::TextPos;

namespace {

using Lines = std::vector<std::string>;

// One replace(): the text from (line, column) to (line, column) becomes `text`.
struct Edit {
    // Lines and columns count from 0, and a column may equal the line's length: column 3 of "Tea"
    // is the place after its last letter. Equal ends make the edit a plain insertion.
    std::size_t fromLine;
    std::ptrdiff_t fromColumn;
    std::size_t toLine;
    std::ptrdiff_t toColumn;
    std::u16string text;
};

// The edits run in order, and each one's places refer to the text the edits before it left. The
// final break is a flag beside the stored lines, though the shown text has it as a last \n.
struct EditCase {
    const char* name;
    Lines loaded;
    bool endsWithBreak;
    std::vector<Edit> edits;
    std::u16string shown;
    Lines stored;
    bool storedEndsWithBreak;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name instead
// of dumping the struct's bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

// In Latin-1 \xe9 is é and \xe8 is è. Neither line that holds them is valid UTF-8, while "Tea" is
// the same bytes in both encodings.
const Lines latin1{"caf\xe9", "cr\xe8me", "Tea"};

// The list edits as runs of loaded and typed lines; these pin down the text it shows, the bytes
// it gives back, and that putting back what each edit took out, last first, gives the loaded
// bytes back untouched (as undo does), and that doing it all again gives the edited list.
class ItemListEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(ItemListEdits, ShowAndStoreAndPutBack) {
    const EditCase& c = GetParam();
    ItemList list;
    list.setLines({c.loaded, c.endsWithBreak});
    // One entry of an undo stack: the `count` lines now standing from `first` on, and the lines to
    // put in their place. Each swap turns it into its own opposite, so the same entry serves undo
    // and then redo.
    struct Step {
        std::size_t first;
        std::size_t count;
        LineRuns lines;
    };
    std::vector<Step> steps;
    for (const Edit& edit : c.edits) {
        ItemList::Replaced change =
            list.replace({edit.fromLine, edit.fromColumn}, {edit.toLine, edit.toColumn}, edit.text);
        // The removed lines are moved into the step, which then holds the only means of undoing
        // the edit.
        steps.push_back({change.firstLine, change.addedLines, std::move(change.removed)});
    }
    EXPECT_EQ(list.wholeText(), c.shown);
    EXPECT_EQ(list.textLines(), (TextLines{c.stored, c.storedEndsWithBreak}));

    // A step's line numbers fit only the list as that edit left it, so later edits must be undone
    // first.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        const std::size_t putBack = step->lines.lineCount();
        step->lines = list.replaceLines(step->first, step->count, std::move(step->lines));
        step->count = putBack;
    }
    EXPECT_EQ(list.textLines(), (TextLines{c.loaded, c.endsWithBreak}));
    // Redo runs first to last, since each step's numbers hold again once the edits before it are
    // back. The counts are left alone here because no further swap follows.
    for (Step& step : steps)
        step.lines = list.replaceLines(step.first, step.count, std::move(step.lines));
    EXPECT_EQ(list.wholeText(), c.shown);
    EXPECT_EQ(list.textLines(), (TextLines{c.stored, c.storedEndsWithBreak}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemListEdits,
    ::testing::Values(EditCase{"TypedCharacterInOneLineOthersKeepTheirLatin1",
                               latin1,
                               true,
                               {{2, 3, 2, 3, u"s"}},
                               u"café\ncrème\nTeas\n",
                               {"caf\xe9", "cr\xe8me", "Teas"},
                               true},
                      EditCase{"NewLineOfALatin1ListIsLatin1",
                               latin1,
                               false,
                               {{2, 3, 2, 3, u"\nthé"}},
                               u"café\ncrème\nTea\nthé",
                               {"caf\xe9", "cr\xe8me", "Tea", "th\xe9"},
                               false},
                      EditCase{"LineBreakTypedInTheMiddleSplitsALine",
                               latin1,
                               false,
                               {{1, 2, 1, 2, u"\n"}},
                               u"café\ncr\nème\nTea",
                               {"caf\xe9", "cr", "\xe8me", "Tea"},
                               false},
                      EditCase{"JoiningTwoLinesAndSplittingThemAgainGivesTheBytesBack",
                               latin1,
                               false,
                               {{0, 4, 1, 0, u""}, {0, 4, 0, 4, u"\n"}},
                               u"café\ncrème\nTea",
                               latin1,
                               false},
                      EditCase{"DeletedLineLeavesTheOthersAsLoaded",
                               latin1,
                               true,
                               {{0, 0, 1, 0, u""}},
                               u"crème\nTea\n",
                               {"cr\xe8me", "Tea"},
                               true},
                      EditCase{"LineCutAndPastedElsewhereKeepsItsBytes",
                               latin1,
                               true,
                               {{0, 0, 1, 0, u""}, {2, 0, 2, 0, u"café\n"}},
                               u"crème\nTea\ncafé\n",
                               {"cr\xe8me", "Tea", "caf\xe9"},
                               true},
                      EditCase{"PastedWindowsLineBreaksMakeLines",
                               {},
                               false,
                               {{0, 0, 0, 0, u"a\r\nb\rc"}},
                               u"a\nb\nc",
                               {"a", "b", "c"},
                               false},
                      EditCase{"DeletingTheFinalBreakDropsIt",
                               {"Tea"},
                               true,
                               {{0, 3, 1, 0, u""}},
                               u"Tea",
                               {"Tea"},
                               false},
                      EditCase{"DeletingEverythingLeavesAnEmptyList",
                               latin1,
                               true,
                               {{0, 0, 3, 0, u""}},
                               u"",
                               {},
                               false},
                      EditCase{"EditSpanningLoadedAndTypedLines",
                               latin1,
                               false,
                               {{1, 0, 1, 0, u"x\ny\n"}, {0, 2, 2, 1, u"-"}},
                               u"ca-\ncrème\nTea",
                               {"ca-", "cr\xe8me", "Tea"},
                               false},
                      EditCase{"TypingTwiceInOneTypedLine",
                               {"Tea"},
                               false,
                               {{0, 3, 0, 3, u"s"}, {0, 4, 0, 4, u"!"}},
                               u"Teas!",
                               {"Teas!"},
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemList, AnUnloadedListIsOneEmptyLine) {
    ItemList list;
    EXPECT_EQ(list.lineCount(), 1U);
    EXPECT_EQ(list.lineText(0), u"");
    // The one empty line is only shown: for storing there are no lines at all and no final break.
    EXPECT_EQ(list.textLines(), TextLines{});

    // A list ending with a break shows an empty line after its last one, as any text editor.
    list.setLines({{"Tea", "Oats"}, true});
    EXPECT_EQ(list.lineCount(), 3U);
    EXPECT_EQ(list.end(), (TextPos{2, 0}));
}

TEST(ItemList, OverlongLinesAreShownCutAndKeptWhole) {
    const std::string longLine(vimtally::maxShownLineBytes + 3, 'x');
    ItemList list;
    list.setLines({{"Tea", longLine}, false});
    EXPECT_TRUE(list.hasOverlongLine());
    // The text is plain ASCII, so each byte kept gives one UTF-16 unit and the two sizes can be
    // compared.
    EXPECT_EQ(list.lineText(1).size(), vimtally::maxShownLineBytes);
    EXPECT_EQ(list.textLines().lines.back(), longLine);
    // A UTF-8 line cut inside a character no longer reads as UTF-8: it shows as Latin-1.
    const std::string cutCharacter = std::string(vimtally::maxShownLineBytes - 1, 'x') + "\xc3\xa9";
    // The line is one byte over the limit: the limit less one of x, then the two bytes of é. The
    // cut falls between those two and leaves a lone \xc3, which in Latin-1 is Ã.
    list.setLines({{cutCharacter}, false});
    EXPECT_TRUE(list.hasOverlongLine());
    EXPECT_EQ(list.lineText(0).back(), u'\xc3');

    list.setText(u"Tea");
    EXPECT_FALSE(list.hasOverlongLine());
    // A line of exactly the limit is shown whole, so it doesn't count as overlong.
    list.setLines({{"Tea", std::string(vimtally::maxShownLineBytes, 'x')}, false});
    EXPECT_FALSE(list.hasOverlongLine());
}

TEST(ItemList, TextBetweenPlaces) {
    ItemList list;
    list.setLines({{"Tea", "Oats", "Rye"}, false});
    EXPECT_EQ(list.text({0, 1}, {0, 3}), u"ea");
    EXPECT_EQ(list.text({0, 1}, {2, 1}), u"ea\nOats\nR");
    // The end place is left out of the range. "Oats" ends at column 4, so only the break between
    // it and "Rye" lies in between.
    EXPECT_EQ(list.text({1, 4}, {2, 0}), u"\n");
    EXPECT_EQ(list.wholeText(), u"Tea\nOats\nRye");
}

// Taking the lines leaves an empty list behind: as loaded, the very lines go, not a copy.
TEST(ItemList, TakenLinesLeaveAnEmptyList) {
    ItemList list;
    TextLines loaded{{"Tea", std::string(1000, 'x')}, true};
    // The address is noted before the lines are moved away. A string of 1000 characters keeps its
    // text on the heap, so moving it keeps the address while a copy would get another.
    const char* bytes = loaded.lines[1].data();
    list.setLines(std::move(loaded));
    TextLines taken = list.takeTextLines();
    EXPECT_EQ(taken.lines.size(), 2U);
    EXPECT_EQ(taken.lines[1].data(), bytes);
    EXPECT_TRUE(taken.endsWithBreak);
    EXPECT_EQ(list.lineCount(), 1U);
    EXPECT_EQ(list.textLines(), TextLines{});

    // The emptied list can be loaded again. Once a line was edited, only the content of the taken
    // lines is checked, not their address.
    list.setLines({{"Tea"}, false});
    list.replace({0, 3}, {0, 3}, u"s");
    EXPECT_EQ(list.takeTextLines(), (TextLines{{"Teas"}, false}));
    EXPECT_EQ(list.wholeText(), u"");
    EXPECT_EQ(list.textLines(), TextLines{});
}

// What a view hears, in order, as text.
class RecordingView : public ItemListObserver {
public:
    void itemListReset() override { heard.push_back("reset"); }
    void itemLinesReplaced(std::size_t first, std::size_t removed, std::size_t added) override {
        heard.push_back("replaced " + std::to_string(first) + " " + std::to_string(removed) + " " +
                        std::to_string(added));
    }
    void itemListDestroyed() override { heard.push_back("destroyed"); }

    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST(ItemList, ViewsHearOfEveryChange) {
    RecordingView first;
    RecordingView second;
    ItemList list; // goes first, while the second view still watches it
    list.addObserver(first);
    list.addObserver(second);

    list.setLines({{"Tea", "Oats", "Rye"}, false});
    list.replace({0, 3}, {0, 3}, u"s"); // typing in a loaded line
    list.replace({0, 4}, {0, 4}, u"!"); // and again, in the typed line it became
    ItemList::Replaced joined = list.replace({0, 5}, {2, 0}, u"\n-\n"); // three lines become three
    // Putting lines back is a change like any other, so views hear of it in the same form.
    list.replaceLines(joined.firstLine, joined.addedLines, std::move(joined.removed));
    list.replace({2, 3}, {2, 3}, u"\nx\ny"); // one line becomes three
    list.setText(u"a\nb");
    list.takeTextLines();
    // One entry for each of the eight calls above, in order. Loading, setting the whole text and
    // taking the lines are each heard as a reset, without line numbers.
    const Heard expected{"reset",          "replaced 0 1 1", "replaced 0 1 1", "replaced 0 3 3",
                         "replaced 0 3 3", "replaced 2 1 3", "reset",          "reset"};
    EXPECT_EQ(first.heard, expected);
    EXPECT_EQ(second.heard, expected);

    // A view that went hears nothing more.
    list.removeObserver(first);
    list.setText(u"c");
    EXPECT_EQ(first.heard, expected);
    EXPECT_EQ(second.heard.back(), "reset");
}

TEST(ItemList, AListGoingWhileWatchedTellsItsViews) {
    RecordingView outlived;
    RecordingView gone;
    {
        // The inner block ends the list's life while both views still exist, so what they heard
        // can be checked afterwards. The view removed in time doesn't hear even of the end.
        ItemList list;
        list.addObserver(outlived);
        list.addObserver(gone);
        list.removeObserver(gone);
    }
    EXPECT_EQ(outlived.heard, Heard{"destroyed"});
    EXPECT_EQ(gone.heard, Heard{});
}

// A view may stop watching while it hears of a change, itself or another view.
TEST(ItemList, AViewMayLeaveWhileItHears) {
    struct Leaving : RecordingView {
        ItemList* list = nullptr;
        RecordingView* other = nullptr;
        // Both removals happen inside the list's own round of calls, so the list must cope with
        // its observers changing while it goes through them.
        void itemListReset() override {
            RecordingView::itemListReset();
            list->removeObserver(*this);
            list->removeObserver(*other);
        }
    };
    Leaving leaving;
    RecordingView other;
    ItemList list;
    // Both pointers are set before the view is added, because the first reset it hears
    // dereferences them.
    leaving.list = &list;
    leaving.other = &other;
    list.addObserver(leaving);
    list.addObserver(other);
    list.setText(u"Tea");
    list.setText(u"Oats");
    EXPECT_EQ(leaving.heard, Heard{"reset"});
    // This view was added after the leaving one and was still watching when the first reset began.
    // Hearing nothing shows that a view removed during a round is skipped in that same round.
    EXPECT_EQ(other.heard, Heard{});
}

} // namespace
