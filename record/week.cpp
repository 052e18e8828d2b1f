/*
 * Picks a category's sheet or item list by comparing the category's address with the shared
 * constants. The argument must therefore be one of those objects: a copy with equal fields would
 * fall through to the exercise member.
 */
#include "record/week.h"

#include "record/sheet_rules.h"

namespace vimtally {

namespace {

// For a week and for a const week alike.
template <class AnyWeek> auto& sheetOf(AnyWeek& week, const Category& category) {
    if (&category == &healthyFood)
        return week.healthSheet;
    return &category == &indulgences ? week.indulgeSheet : week.exerciseSheet;
}

template <class AnyWeek> auto& itemsOf(AnyWeek& week, const Category& category) {
    if (&category == &healthyFood)
        return week.healthItems;
    return &category == &indulgences ? week.indulgeItems : week.exerciseItems;
}

} // namespace

Sheet& Week::sheet(const Category& category) {
    return sheetOf(*this, category);
}

const Sheet& Week::sheet(const Category& category) const {
    // Here *this is const, so the template deduces a const week and returns a const reference.
    return sheetOf(*this, category);
}

ItemList& Week::items(const Category& category) {
    return itemsOf(*this, category);
}

const ItemList& Week::items(const Category& category) const {
    return itemsOf(*this, category);
}

} // namespace vimtally
