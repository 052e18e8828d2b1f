#pragma once

#include <string>
#include <string_view>

namespace vimtally {

// The program's temporary files are named ".<target>.vimtally-tmp-XXXXXX" (six letters or digits
// from mkostemp), a name no user would choose, so that clearing up after a killed shut-down never
// takes a user's own ".mem1.txt.backup" or ".tot.cfg.before".
inline constexpr std::string_view temporaryInfix = ".vimtally-tmp-";

// A temporary file beside its target, removed unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile(const std::string& directory, std::string_view targetName);
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    bool created() const { return fd_ >= 0; }
    // errno of a failed creation.
    int creationError() const { return creationError_; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Closes now, so that an error reported by close is seen.
    bool close();
    void renamed() { path_.clear(); }

private:
    int fd_ = -1;
    int creationError_ = 0;
    std::string path_;
};

// Whether a directory entry is one of our temporary files for the target (its name compared
// without regard to ASCII case, as data file names are).
bool isTemporaryFor(std::string_view entry, std::string_view targetName);

// A shut-down that was killed between creating a temporary file and renaming it leaves the
// temporary file behind; the next write of the same target removes it. Only regular files named
// as ours are removed.
void removeStaleTemporaries(const std::string& directory, std::string_view targetName);

} // namespace vimtally
