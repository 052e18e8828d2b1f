#pragma once

#include <optional>

namespace vimtally {

// The program's own options, answered before anything else happens, without a display and
// without touching a file: --help and --version print and end the program with 0 (with 1 and the
// reason on standard error when the text could not be written), a mistake (an unknown option, an
// argument) says so on standard error and ends it with 2. Qt's own options
// (-platform, -style, ...) are let through for the application object. Gives the exit status
// when the program is to end, nothing when the window is to start. With VIMTALLY_CHECK_ARGUMENTS
// set, the program only checks: it answers as above, and ends with 3 where the window would start
// (the launcher asks this before it makes a data folder).
std::optional<int> answerCommandLine(int argc, char** argv);

} // namespace vimtally
