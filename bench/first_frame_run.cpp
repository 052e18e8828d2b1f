// Runs a Qt program once to its first painted frame and prints, on one line:
//   milliseconds to the first frame, milliseconds to the program's end, peak resident set (MB),
//   proportional set (PSS), resident set and anonymous memory (heap and stacks; MB) of the idle
//   window at its first frame, and the processor time it had used by then (ms).
// Usage: first_frame_run PROBE_LIBRARY PROGRAM [ARGUMENTS...]
// The program runs with VIMTALLY_EXIT_WHEN_IDLE=1, so it quits once its first frame is painted;
// the probe library (first_frame_probe.cpp), preloaded into it, notes the moment and the memory.
// Times count from just before the fork, as a shell starting the program would.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int probeFd = 3;
constexpr int timeoutSeconds = 300;

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

int fail(const char* what) {
    std::fprintf(stderr, "first_frame_run: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_frame_run PROBE_LIBRARY PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    int probe[2];
    if (pipe(probe) != 0)
        return fail("cannot make a pipe");
    // The end is waited for with sigtimedwait, so that a program that never quits is ended.
    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childEnded, nullptr);

    std::string preload = argv[1];
    if (const char* others = std::getenv("LD_PRELOAD"); others && *others)
        preload += std::string(":") + others;

    const long long start = monotonicNanoseconds();
    const pid_t child = fork();
    if (child < 0)
        return fail("cannot fork");
    if (child == 0) {
        sigprocmask(SIG_UNBLOCK, &childEnded, nullptr);
        close(probe[0]);
        if (probe[1] != probeFd) {
            dup2(probe[1], probeFd);
            close(probe[1]);
        }
        setenv("LD_PRELOAD", preload.c_str(), 1);
        setenv("VIMTALLY_PROBE_FD", "3", 1);
        setenv("VIMTALLY_EXIT_WHEN_IDLE", "1", 1);
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "first_frame_run: cannot start %s: %s\n", argv[2],
                     std::strerror(errno));
        _exit(127);
    }
    close(probe[1]);

    const timespec limit{timeoutSeconds, 0};
    int status = 0;
    rusage usage{};
    for (;;) {
        if (wait4(child, &status, WNOHANG, &usage) == child)
            break;
        if (sigtimedwait(&childEnded, nullptr, &limit) < 0 && errno == EAGAIN) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            return fail("the program did not quit after its first frame");
        }
    }
    const long long end = monotonicNanoseconds();

    char line[256] = {};
    const ssize_t read = ::read(probe[0], line, sizeof line - 1);
    close(probe[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail("the program failed");
    long long frame = 0;
    long pss = 0;
    long rss = 0;
    long anonymous = 0;
    long long processor = 0;
    if (read <= 0 ||
        std::sscanf(line, "%lld %ld %ld %ld %lld", &frame, &pss, &rss, &anonymous, &processor) !=
            5 ||
        pss < 0 || anonymous < 0)
        return fail("the probe saw no first frame (was it preloaded?)");
    std::printf("%.3f %.3f %.2f %.2f %.2f %.2f %.3f\n", (frame - start) / 1e6, (end - start) / 1e6,
                usage.ru_maxrss / 1024.0, pss / 1024.0, rss / 1024.0, anonymous / 1024.0,
                processor / 1e6);
    return 0;
}
