#pragma once

#include <chrono>

namespace vimtally {

// Whether the user is yet to hear today that the day's backup of the data folder (the current
// directory) could not be kept: true the first time a day, when it also remembers that it was
// told, in the user's state folder (one small file for each data folder's path). True every time
// when nothing can be remembered there.
bool firstBackupWarningToday(std::chrono::local_days today);

} // namespace vimtally
