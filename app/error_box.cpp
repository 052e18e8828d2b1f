#include "app/error_box.h"

#include "record/error.h"
#include "ui/text_codec.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace vimtally {

namespace {

ErrorBoxHandler& handler() {
    static ErrorBoxHandler current;
    return current;
}

// Unattended runs (the fault-injection tests, scripted checks) see the messages from outside:
// VIMTALLY_ERROR_LOG=<path> appends every text shown to that file, one a line, and
// VIMTALLY_NO_ERROR_BOX=1 skips the modal box, which would otherwise wait for a click.
// Both are read once, when the program starts.
struct ErrorBoxEnvironment {
    std::string logPath;
    bool noBox = false;
};

ErrorBoxEnvironment readEnvironment() {
    ErrorBoxEnvironment environment;
    if (const char* path = std::getenv("VIMTALLY_ERROR_LOG"))
        environment.logPath = path;
    if (const char* noBox = std::getenv("VIMTALLY_NO_ERROR_BOX"))
        environment.noBox = std::string_view(noBox) == "1";
    return environment;
}

const ErrorBoxEnvironment& environment() {
    static const ErrorBoxEnvironment read = readEnvironment();
    return read;
}
// Read at load time rather than at the first failure, so a later change of the environment
// does not count.
[[maybe_unused]] const ErrorBoxEnvironment& readAtStart = environment();

// One append per text, so lines of concurrent runs sharing a log do not interleave.
void appendToLog(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::string line = text + '\n';
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

bool& boxesGone() {
    static bool gone = false;
    return gone;
}

} // namespace

void writeErrorsInsteadOfBoxes() {
    boxesGone() = true;
}

void setErrorBoxHandler(ErrorBoxHandler replacement) {
    handler() = std::move(replacement);
}

void showErrorBox(std::string_view message) {
    const std::string text = withFullStop(message);
    if (handler()) {
        handler()(text);
        return;
    }
    if (!environment().logPath.empty())
        appendToLog(environment().logPath, text);
    if (environment().noBox)
        return;
    if (boxesGone()) {
        std::fprintf(stderr, "Vimtally: %s\n", text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vimtally"), displayText(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace vimtally
