#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vimtally {

// The eight data files, by what they hold.
enum class DataFile {
    IndulgeSheet,
    HealthSheet,
    ExerciseSheet,
    ExerciseItems,
    RunningTotal,
    HealthItems,
    IndulgeItems,
    WeeklyTotals,
};

// The name each file is read under and the name it is written under. Names are matched without
// regard to letter case, so both reach the same file; a first start creates the name written.
struct DataFileNames {
    DataFile file;
    std::string_view nameRead;
    std::string_view nameWritten;
};

// Indexed by DataFile: each row stands at its file's place.
inline constexpr std::array<DataFileNames, 8> dataFiles{{
    {DataFile::IndulgeSheet, "indsave.txt", "indsave.txt"},
    {DataFile::HealthSheet, "hfood.txt", "Hfood.txt"},
    {DataFile::ExerciseSheet, "EXEsave.txt", "EXEsave.txt"},
    {DataFile::ExerciseItems, "mem3.txt", "mem3.txt"},
    {DataFile::RunningTotal, "tot.cfg", "tot.cfg"},
    {DataFile::HealthItems, "mem1.txt", "mem1.txt"},
    {DataFile::IndulgeItems, "mem2.txt", "mem2.txt"},
    {DataFile::WeeklyTotals, "cfig.vtz", "cfig.vtz"},
}};

constexpr const DataFileNames& namesOf(DataFile file) {
    return dataFiles[static_cast<std::size_t>(file)];
}

// The names the files are read under, in the table's order.
inline constexpr std::array<std::string_view, dataFiles.size()> dataFileNamesRead = [] {
    std::array<std::string_view, dataFiles.size()> names{};
    for (std::size_t i = 0; i < dataFiles.size(); ++i)
        names[i] = dataFiles[i].nameRead;
    return names;
}();

namespace detail {
constexpr bool tableInEnumOrder() {
    for (std::size_t i = 0; i < dataFiles.size(); ++i)
        if (static_cast<std::size_t>(dataFiles[i].file) != i)
            return false;
    return true;
}
static_assert(tableInEnumOrder());
} // namespace detail

} // namespace vimtally
