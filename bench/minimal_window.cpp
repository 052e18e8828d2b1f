#include "app/quit_after_first_frame.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

// The floor for start-up time and memory: an empty window of the program's client size.
// With --label it shows one line of text, the floor for any window that draws text (font
// database, one font, text layout).
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(1169, 653);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        new QLabel(QStringLiteral("Vimtally"), &window);
    if (vimtally::QuitAfterFirstFrame::requested())
        new vimtally::QuitAfterFirstFrame(&window);
    window.show();
    return QApplication::exec();
}
