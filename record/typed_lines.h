#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vimtally {

// The lines of a typed or pasted text: the pieces between its line breaks ("\r\n", '\r', '\n',
// U+2028 and U+2029 each end a line), so a text with n breaks has n + 1 lines and the empty text
// one empty line.
std::vector<std::u16string> splitTypedLines(std::u16string_view text);

// The bytes of the lines of an edited list that the user typed.
//
// The bytes read are the bytes written: a typed line whose text is that of a loaded line no longer
// in the list as it was loaded (changed, deleted or retyped) gets that line's bytes back, whatever
// its encoding. The k-th typed line showing a given text takes the k-th such loaded line showing
// it, so order is kept and moving, adding or deleting other lines changes nothing. A new or changed
// line is stored in Latin-1 when the list is a Latin-1 list (more of its loaded lines are Latin-1
// than UTF-8 beyond ASCII) and every character fits, and in UTF-8 otherwise: a character Latin-1
// cannot hold (such as the euro sign) makes its whole line UTF-8, since a line shows in one
// decoding or the other, never both.
class TypedLineEncoder {
public:
    // `kept[i]` says that loaded line i stands in the list untouched: it keeps its own bytes
    // there, so no typed line takes them. Both are borrowed for the encoder's lifetime.
    TypedLineEncoder(const std::vector<std::string>& loaded, const std::vector<bool>& kept);

    // Typed lines are given in list order.
    std::string bytes(const std::u16string& typedLine);

private:
    void indexLoadedLines();

    const std::vector<std::string>& loaded_;
    const std::vector<bool>& kept_;
    bool preferLatin1_ = false;
    // The loaded lines not kept, by the text they show, each text's lines in file order. Built on
    // first use: a list whose lines were only deleted never decodes them.
    std::optional<std::unordered_map<std::u16string, std::deque<std::size_t>>> unused_;
};

} // namespace vimtally
