// Loaded into a timed program with LD_PRELOAD by first_frame_run. It stands in for
// QCoreApplication::quit(), which the program calls once its first frame is painted
// (VIMTALLY_EXIT_WHEN_IDLE, app/quit_after_first_frame.h), and notes then, before the shut-down:
// the monotonic time, the proportional set (PSS), resident set and anonymous memory (heap and
// stacks) of the idle window, and the processor time all its threads have used by then. The line
// goes to the file descriptor named by VIMTALLY_PROBE_FD; then Qt's own quit() runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Kilobytes of one "Name:  N kB" line of /proc/self/smaps_rollup, or -1.
long rollupField(const char* text, const char* name) {
    const char* at = std::strstr(text, name);
    return at ? std::strtol(at + std::strlen(name), nullptr, 10) : -1;
}

void noteFirstFrame() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    const char* fdText = std::getenv("VIMTALLY_PROBE_FD");
    if (!fdText)
        return;
    char rollup[4096] = {};
    if (FILE* file = std::fopen("/proc/self/smaps_rollup", "r")) {
        const std::size_t read = std::fread(rollup, 1, sizeof rollup - 1, file);
        rollup[read] = '\0';
        std::fclose(file);
    }
    char line[160];
    const auto nanoseconds = [](const timespec& time) {
        return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
    };
    const int length = std::snprintf(line, sizeof line, "%lld %ld %ld %ld %lld\n", nanoseconds(now),
                                     rollupField(rollup, "\nPss:"), rollupField(rollup, "\nRss:"),
                                     rollupField(rollup, "\nAnonymous:"), nanoseconds(used));
    if (length > 0 && write(std::atoi(fdText), line, static_cast<std::size_t>(length)) < 0)
        return;
}

} // namespace

// QCoreApplication::quit() by its mangled name: the program's reference to it goes through its
// global offset table, so a definition loaded first takes its place.
extern "C" void probeQuit() __asm__("_ZN16QCoreApplication4quitEv");

extern "C" void probeQuit() {
    static bool noted = false;
    if (!noted) {
        noted = true;
        noteFirstFrame();
    }
    using Quit = void (*)();
    static const auto qtQuit =
        reinterpret_cast<Quit>(dlsym(RTLD_NEXT, "_ZN16QCoreApplication4quitEv"));
    if (qtQuit)
        qtQuit();
    else
        std::_Exit(70); // the measurement cannot stand without Qt's quit
}
