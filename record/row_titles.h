#pragma once

#include "record/sheet.h"

#include <string>
#include <vector>

namespace vimtally {

// Titles a sheet's rows from its sorted item list, and moves each row's day cells with the item
// that named the row when the sheet was saved, so that a mark stays with its item when the list
// changes between two starts.
//
// The corner cell never takes an item: when the list does not begin with a blank line, entry i
// titles row i + 1, as if a blank line came first. A saved row goes to the row the new titles
// give its name (names matched exactly, a repeated name in order; a blank name matches nothing).
// A row whose name is no longer listed, or is blank, and that still holds text in its day cells
// keeps that text: where it stands when that row is left free and keeps its name there, else on
// the first free rows after the listed items, in the order the rows stood. Only a sheet with no
// free row left keeps such text in its old place, in the cells that are empty there.
// A list unchanged since the sheet was saved gives the same rows.
void titleRowsKeepingMarks(Sheet& sheet, const std::vector<std::string>& sortedItems);

} // namespace vimtally
