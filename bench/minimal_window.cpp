#include "app/quit_after_first_frame.h"

#include <QApplication>
#include <QWidget>

// The floor for start-up time and memory: an empty window of the program's client size.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(1169, 653);
    if (vimtally::QuitAfterFirstFrame::requested())
        new vimtally::QuitAfterFirstFrame(&window);
    window.show();
    return QApplication::exec();
}
