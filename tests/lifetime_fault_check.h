#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vimtally::testing {

// Whether fault, run in a child process, stops it with abort() after writing text to standard
// error: how a view that outlives the part it shows must end.
inline bool abortsSaying(const std::function<void()>& fault, const std::string& text) {
    int out[2];
    if (::pipe(out) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::dup2(out[1], STDERR_FILENO);
        fault();
        ::_exit(0);
    }
    ::close(out[1]);
    std::string written;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT &&
           written.find(text) != std::string::npos;
}

} // namespace vimtally::testing
