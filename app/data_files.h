#pragma once

#include <array>
#include <bitset>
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

inline constexpr std::array<DataFileNames, 8> dataFileNames{{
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
    return dataFileNames[static_cast<std::size_t>(file)];
}

// Which files start-up read completely. At exit a file that exists but was not read is left
// untouched, so a failed start-up never overwrites stored data with what it never loaded.
class LoadedFiles {
public:
    void markLoaded(DataFile file) { loaded_.set(static_cast<std::size_t>(file)); }
    bool isLoaded(DataFile file) const { return loaded_.test(static_cast<std::size_t>(file)); }
    // Writing is allowed for a file that was read, or that does not exist yet.
    bool mayWrite(DataFile file) const;

private:
    std::bitset<dataFileNames.size()> loaded_;
};

} // namespace vimtally
