#pragma once

#include <optional>
#include <string>

namespace vimtally {

// Root in a folder that belongs to another user (sudo in the user's data folder) would read
// whatever that user's links point to, root's own files included, write it into files the user
// can read, and leave files of root's that the user cannot replace. Such a start is refused before
// anything in the folder is touched, as version control tools refuse a repository of another
// user's. Gives the message refusing it, or nullopt when the program may run in the folder.
std::optional<std::string> refusalAsRootIn(const std::string& folder = ".");

} // namespace vimtally
