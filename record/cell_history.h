#pragma once

#include "record/sheet.h"

#include <optional>
#include <string>
#include <vector>

namespace vimtally {

// What the user wrote into a sheet's cells in this run, marks and edits alike, to be taken back
// last first and made again. A change is taken back only while its cell still holds what it
// wrote: one that something else has overwritten since (Delete, say) is passed over.
class CellHistory {
public:
    // A change that continues the last one (an edit typed on into the same cell) joins it, so
    // the edit goes back whole.
    void record(CellPos cell, std::string before, std::string after, bool continues = false);

    // The cell changed back or again, or nothing when there is no change left to make.
    std::optional<CellPos> undo(Sheet& sheet);
    std::optional<CellPos> redo(Sheet& sheet);

private:
    struct Change {
        CellPos cell;
        std::string before;
        std::string after;
    };

    // Undo and redo alike: the latest change of `from` whose cell still reads its `now` text
    // takes its `then` text and moves to `to`; changes overwritten since are dropped.
    static std::optional<CellPos> takeBack(Sheet& sheet, std::vector<Change>& from,
                                           std::vector<Change>& to, std::string Change::*now,
                                           std::string Change::*then);

    std::vector<Change> done_;
    std::vector<Change> undone_;
};

} // namespace vimtally
