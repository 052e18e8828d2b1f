/*
 * Works out where the program's state goes from the environment or the password entry, and makes
 * folders from the top down. stateFolder only gives a path; makeFolders creates it.
 */
#include "storage/state_folder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vimtally {

namespace {

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string stateFolder() {
    // A relative value is passed over, as it would depend on the working directory.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return std::string(state) + "/vimtally";
    std::string home;
    if (const char* set = std::getenv("HOME"); set && set[0] == '/')
        home = set;
    else if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_dir[0] == '/')
        home = user->pw_dir;
    return home.empty() ? std::string() : home + "/.local/state/vimtally";
}

bool makeFolders(const std::string& path) {
    if (isDirectory(path))
        return true;
    const auto slash = path.rfind('/');
    // Recursion climbs to the nearest existing folder, then creates downwards; slash > 0 stops it
    // below the root.
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash)))
        return false;
    // EEXIST is success if another process made the folder meanwhile, but not if a plain file has
    // the name.
    return ::mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && isDirectory(path));
}

} // namespace vimtally
