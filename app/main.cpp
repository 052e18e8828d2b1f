#include "app/clock.h"
#include "app/command_line.h"
#include "app/error_box.h"
#include "app/huge_page_heap.h"
#include "app/lost_display.h"
#include "app/quit_after_first_frame.h"
#include "app/quit_signals.h"
#include "app/running_copy.h"
#include "app/week_session.h"
#include "app/window_style.h"
#include "record/messages.h"
#include "storage/folder_lock.h"
#include "storage/folder_owner.h"
#include "ui/accessibility/accessible_factory.h"
#include "ui/pages/fonts.h"

#include <QApplication>
#include <QIcon>
#include <csignal>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    if (const std::optional<int> answered = vimtally::answerCommandLine(argc, argv))
        return *answered;
    // Checked before anything in the folder is looked at; the refusal is shown once a box can be.
    const std::optional<std::string> refusal = vimtally::refusalAsRootIn(".");
    if (!refusal)
        vimtally::restartWithHugePageHeapIfLarge(argv);
    // A file-size limit then fails the write (and the old file stays) instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    vimtally::QuitOnSignals::installHandlers();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vimtally"));
    // The menu entry's id: Wayland's app_id, by which docks match the window to its entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Vimtally"));
    // Sizes given, so no picture is decoded before the window asks for it; larger icons (the
    // menu's, the switcher's) come from the installed theme through the desktop file name.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1x%1/org.example.Vimtally.png").arg(size),
                     QSize(size, size));
    QApplication::setWindowIcon(icon);
    vimtally::installFontSubstitutes();
    // Before any widget exists, so that none is read through Qt's generic interface first.
    vimtally::installAccessibleInterfaces();
    // Installed before any widget exists: changing the style later re-polishes every widget.
    vimtally::windowStyle();
    vimtally::QuitOnSignals quitOnSignals;

    if (refusal) {
        vimtally::showErrorBox(*refusal);
        return 1;
    }
    // One copy a data folder: a second would write back the week the first had read.
    const vimtally::FolderLock folderLock = vimtally::FolderLock::tryAcquire(".");
    if (folderLock.busy()) {
        // Started again, as from the menu once more: the running copy comes forward instead.
        if (vimtally::askRunningCopyToRaise(vimtally::launchToken()))
            return 0;
        vimtally::showErrorBox(vimtally::messages::alreadyOpenInFolder);
        return 1;
    }
    std::optional<vimtally::RaiseOnRequest> raiseOnRequest;
    if (folderLock.state() == vimtally::FolderLock::State::Held)
        raiseOnRequest.emplace();

    const vimtally::Clock clock;
    vimtally::WeekSession session(clock); // builds the window and runs the start-up
    const vimtally::SaveOnLostDisplay saveOnLostDisplay([&session] { session.save(); });
    vimtally::MainWindow& window = session.window();
    quitOnSignals.setWindow(&window);
    if (vimtally::QuitAfterFirstFrame::requested())
        new vimtally::QuitAfterFirstFrame(&window);
    window.show();
    if (raiseOnRequest)
        raiseOnRequest->setWindow(&window);
    const int status = QApplication::exec();
    // The close comes next; a signal during it only closes a message box.
    quitOnSignals.setWindow(nullptr);
    session.save();
    // A file that could not be saved is a failure, also to whoever started the program.
    return session.savedWhole() ? status : 1;
}
