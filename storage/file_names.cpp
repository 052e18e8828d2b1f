/*
 * Resolves the name a caller asks for to a directory entry, and decides whether a symbolic link
 * may be followed. nameToReplace prefers the entry read earlier and otherwise falls back through
 * fileNameToWrite to the same search that findFileName does. Existence is tested with lstat, so a
 * link that points nowhere still counts as an entry. Nothing is remembered between calls: each
 * looks at the folder afresh.
 */
#include "storage/file_names.h"

#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vimtally {

namespace {

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool entryExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

std::optional<std::string> findFileName(std::string_view name) {
    const std::string wanted(name);
    // Only names of the current directory are matched; a path is taken as it is.
    if (wanted.empty() || wanted.find('/') != std::string::npos)
        return entryExists(wanted) ? std::optional(wanted) : std::nullopt;

    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("."), &::closedir);
    // A folder that may be searched but not listed can still give an exact match.
    if (!dir)
        return entryExists(wanted) ? std::optional(wanted) : std::nullopt;

    // Holds the smallest inexact match so far; the scan goes on because an exact match may still
    // follow. Asked for "hfood.txt", "HFOOD.TXT" wins over "Hfood.txt", since 'F' sorts before
    // 'f'.
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view entryName = entry->d_name;
        if (entryName == wanted)
            return wanted;
        // Directory order is arbitrary; the first name in byte order makes the choice stable.
        if (equalsIgnoringAsciiCase(entryName, wanted) && (!best || entryName < *best))
            best = std::string(entryName);
    }
    return best;
}

std::string fileNameToWrite(std::string_view name) {
    return findFileName(name).value_or(std::string(name));
}

std::string nameToReplace(std::string_view name, const std::optional<FileOrigin>& readFrom) {
    if (readFrom && !readFrom->name.empty() && entryExists(readFrom->name))
        return readFrom->name;
    return fileNameToWrite(name);
}

bool mayFollow(const std::string& entry) {
    struct stat link;
    // A failed lstat also gives true, so a caller must still handle an entry that is gone.
    if (::lstat(entry.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || link.st_uid == ::geteuid())
        return true;
    struct stat folder;
    const auto slash = entry.rfind('/');
    // The slash is kept so that "/x" gives "/" and not an empty path.
    const std::string where = slash == std::string::npos ? "." : entry.substr(0, slash + 1);
    return ::stat(where.c_str(), &folder) == 0 && folder.st_uid == ::geteuid() &&
           (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace vimtally
