/*
 * Gives a refusal message when the effective user is root and the folder belongs to another user;
 * a folder that cannot be examined gives none.
 */
#include "storage/folder_owner.h"

#include "record/messages.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vimtally {

namespace {

std::string userName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // An unknown uid can return 0 with found still null, hence both tests.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    return "user " + std::to_string(uid);
}

} // namespace

std::optional<std::string> refusalAsRootIn(const std::string& folder) {
    if (::geteuid() != 0)
        return std::nullopt;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || st.st_uid == 0)
        return std::nullopt;
    return messages::rootInOthersFolder(userName(st.st_uid));
}

} // namespace vimtally
