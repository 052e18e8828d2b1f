#include "storage/conflict_copies.h"

#include "record/error.h"
#include "storage/backup_folder.h"
#include "storage/data_limits.h"
#include "storage/file_io.h"
#include "storage/file_names.h"
#include "storage/outside_merge.h"
#include "storage/regular_file.h"
#include "storage/week_entry_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vimtally {

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           equalsIgnoringAsciiCase(text.substr(0, start.size()), start);
}

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           equalsIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
        if (equalsIgnoringAsciiCase(text.substr(at, part.size()), part))
            return true;
    return false;
}

// What the sync tool put between the file's stem and its extension.
bool isConflictInfix(std::string_view infix) {
    if (startsWithIgnoringCase(infix, ".sync-conflict-"))
        return infix.size() > 15;
    return infix.starts_with(" (") && infix.ends_with(")") &&
           containsIgnoringCase(infix, "conflicted copy");
}

constexpr std::size_t maxToldCopies = 10;

// The files in the order they are settled: the weekly totals before the running total, which
// counts once what both added alike to them.
constexpr std::array<DataFile, dataFiles.size()> settleOrder{
    DataFile::WeeklyTotals, DataFile::RunningTotal,  DataFile::HealthItems,
    DataFile::IndulgeItems, DataFile::ExerciseItems, DataFile::HealthSheet,
    DataFile::IndulgeSheet, DataFile::ExerciseSheet};

// The backups of a data file, the newest day first, of every machine that keeps its backups in
// the folder.
std::vector<std::filesystem::path> backupsOf(std::string_view name) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, fs::path>> found; // date, file
    const auto lookIn = [&](const fs::path& day) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(day, error))
            if (equalsIgnoringAsciiCase(entry.path().filename().string(), name))
                found.emplace_back(day.filename().string(), entry.path());
    };
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(std::string(backupFolderName)), error)) {
        const std::string entryName = entry.path().filename().string();
        if (!entry.is_directory(error) || entry.is_symlink(error))
            continue;
        if (isDateName(entryName)) {
            lookIn(entry.path());
            continue;
        }
        std::error_code inner;
        for (const fs::directory_entry& day : fs::directory_iterator(entry.path(), inner))
            if (isDateName(day.path().filename().string()) && day.is_directory(inner) &&
                !day.is_symlink(inner))
                lookIn(day.path());
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::filesystem::path> paths;
    paths.reserve(found.size());
    for (auto& [date, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

// The newest backup that is neither version: the version both machines changed, as far as the
// backups tell.
std::optional<std::string> commonVersion(std::string_view name, std::string_view kept,
                                         std::string_view copy) {
    for (const std::filesystem::path& path : backupsOf(name)) {
        const RegularFileBytes backup = readRegularFile(path.string(), maxDataFileBytes);
        if (backup.failure == ReadFailure::None && backup.bytes != kept && backup.bytes != copy)
            return backup.bytes;
    }
    return std::nullopt;
}

// Moves the copy into the backup folder under a name not yet taken there; the path it went to.
std::optional<std::string> moveIntoBackups(const std::string& copy, const std::string& folder) {
    const std::string kept = folder + "/" + copy;
    std::string target = kept;
    struct stat st;
    for (int n = 2; ::lstat(target.c_str(), &st) == 0; ++n)
        target = kept + "-" + std::to_string(n);
    if (std::rename(copy.c_str(), target.c_str()) != 0)
        return std::nullopt;
    return target;
}

// The user's own conflict copies in the folder, by the file each is a copy of, the older first
// (as the tools name them).
std::map<DataFile, std::vector<std::string>> conflictCopies() {
    std::map<DataFile, std::vector<std::string>> copies;
    std::error_code error;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(".", error)) {
        const std::string name = entry.path().filename().string();
        const std::optional<DataFile> file = conflictCopyOf(name);
        struct stat st {};
        // Only the user's own: in a folder others may write, a copy of theirs is no sync of ours.
        if (file && ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            copies[*file].push_back(name);
    }
    for (auto& [file, names] : copies)
        std::sort(names.begin(), names.end());
    return copies;
}

// Settles one copy: its part of the message.
std::string settle(DataFile file, const std::string& copy, const std::string& folder,
                   MergeRun& run) {
    const std::string name = fileNameToWrite(namesOf(file).nameWritten);
    std::string what;
    bool mergedIn = false;
    try {
        const std::string kept = readDataFile(name).bytes;
        const RegularFileBytes copyBytes = readRegularFile(copy, maxDataFileBytes);
        const std::optional<std::string> base = copyBytes.failure == ReadFailure::None
                                                    ? commonVersion(name, kept, copyBytes.bytes)
                                                    : std::nullopt;
        std::optional<std::string> together;
        if (base) {
            // Which entry is the week's is known of the version kept only.
            FileVersions versions{.base = *base, .ours = kept, .theirs = copyBytes.bytes};
            versions.ourWeek = run.weekEntry ? *run.weekEntry : readWeekEntry();
            together = mergeDataFile(file, name, versions, run);
        }
        if (together) {
            if (*together != kept)
                replaceFileContents(name, *together);
            mergedIn = true;
            what = copy + " was merged into " + name;
        } else if (!base) {
            what = copy + " was not merged into " + name +
                   ": the backups hold no version both machines changed";
        } else {
            what = copy + " was not merged into " + name + ": both machines changed the same thing";
        }
    } catch (const Error& failure) {
        what = copy + " was not merged into " + name + ": " + failure.what();
    }
    if (!mergedIn)
        run.left(file);
    if (const std::optional<std::string> keptAs = moveIntoBackups(copy, folder))
        return what + ", and is kept as " + *keptAs;
    return what + ", and stays where it is (it could not be moved into " + folder + ")";
}

} // namespace

std::optional<DataFile> conflictCopyOf(std::string_view entry) {
    for (const DataFileNames& names : dataFiles) {
        const std::string_view name = names.nameWritten;
        const std::size_t dot = name.rfind('.');
        const std::string_view stem = name.substr(0, dot);
        const std::string_view extension = name.substr(dot);
        if (entry.size() > name.size() && startsWithIgnoringCase(entry, stem) &&
            endsWithIgnoringCase(entry, extension) &&
            isConflictInfix(entry.substr(stem.size(), entry.size() - name.size())))
            return names.file;
    }
    return std::nullopt;
}

std::optional<std::string> settleConflictCopies(std::chrono::local_seconds now) {
    const std::map<DataFile, std::vector<std::string>> found = conflictCopies();
    if (found.empty())
        return std::nullopt;

    // The files as they are now are kept before any is merged into.
    const BackupOutcome backup = backUpDataFiles(now);
    std::string message = "A sync tool left copies of data files that two machines changed: ";
    if (backup.folder.empty()) {
        message += "they stay as they are, since today's backup could not be kept";
        for (const std::string& problem : backup.problems)
            message += " (" + problem + ")";
        return message + ".";
    }
    MergeRun run;
    std::vector<std::string> parts;
    for (DataFile file : settleOrder)
        if (const auto copies = found.find(file); copies != found.end())
            for (const std::string& copy : copies->second)
                parts.push_back(settle(file, copy, backup.folder, run));
    if (run.weekEntry) {
        try {
            writeWeekEntry(*run.weekEntry);
        } catch (const Error& failure) {
            parts.emplace_back(failure.what());
        }
    }
    // A box stays readable however many copies a sync tool left.
    const std::size_t told = std::min(parts.size(), maxToldCopies);
    for (std::size_t i = 0; i < told; ++i)
        message += (i == 0 ? "" : "; ") + parts[i];
    if (parts.size() > told)
        message += "; and " + std::to_string(parts.size() - told) +
                   " more copies, merged where that was safe, are kept in " + backup.folder;
    return message + ".";
}

} // namespace vimtally
