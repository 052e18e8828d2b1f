#pragma once

#include <string>

namespace vimtally {

// The program's own state beside the data folders, for the user alone: $XDG_STATE_HOME/vimtally,
// by default ~/.local/state/vimtally; empty when there is no home to put it in.
std::string stateFolder();

// Makes the folder and any missing folder above it, each for the user alone (0700); true when it
// is there.
bool makeFolders(const std::string& path);

} // namespace vimtally
