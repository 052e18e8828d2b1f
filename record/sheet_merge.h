#pragma once

#include "record/sheet.h"

#include <optional>

namespace vimtally {

// Two copies of a sheet, each changed on its own since a common version (the base), put together
// row by row: a row changed on one side only is taken from it; a row changed on both is put
// together cell by cell while its item (column 0) is the same on all three. The same cell changed
// differently on both sides, or a row whose item one side changed while the other changed the
// row, is a conflict (nullopt): taking it cell by cell could put a mark on another item. The
// result has the larger of the two sides' counts; a cell beyond a copy's counts reads as empty.
std::optional<Sheet> mergeSheets(const Sheet& base, const Sheet& ours, const Sheet& theirs);

} // namespace vimtally
