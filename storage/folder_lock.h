#pragma once

#include "storage/file_descriptor.h"

#include <string>
#include <string_view>

namespace vimtally {

// The lock file of a data folder. It is not a data file and is never deleted: a kernel lock on it
// ends with the process that held it, so a copy killed with kill -9 blocks no later start.
inline constexpr std::string_view lockFileName = ".vimtally.lock";

// One running copy per data folder. The lock is flock on the lock file and on the folder itself:
// the folder's lock serves where the lock file cannot be made (a folder that takes no new files)
// or opened, the lock file's where a folder cannot be locked (on NFS flock needs a file). Both are
// taken where both can be, so two copies always meet on at least one of them. Released when the
// object goes; the descriptors are close-on-exec, so a program started from the window (the web
// browser) never inherits the lock.
class FolderLock {
public:
    enum class State {
        Held,     // this copy holds the folder
        Busy,     // another copy holds it
        Unlocked, // the folder's file system has no locks at all: the copy runs without one
    };

    // Takes the lock of the folder without waiting.
    static FolderLock tryAcquire(const std::string& folder = ".");

    State state() const { return state_; }
    bool busy() const { return state_ == State::Busy; }

private:
    FolderLock() = default;

    FileDescriptor file_;
    FileDescriptor folder_;
    State state_ = State::Unlocked;
};

} // namespace vimtally
