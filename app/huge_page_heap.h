#pragma once

namespace vimtally {

// A list of a million lines is a million small allocations, and the first touch of each 4 KiB
// page they fill is a page fault: on a virtual machine nearly half the start-up of such a list.
// glibc can put its heap on transparent huge pages, 2 MiB to a fault, but takes that choice only
// from the environment as a program starts. So when the data files in the current folder are
// large, this starts the program again with it; it returns when it does not (small files, a
// GLIBC_TUNABLES the user set, or a restart that failed). Call it first thing in main().
void restartWithHugePageHeapIfLarge(char** argv);

} // namespace vimtally
