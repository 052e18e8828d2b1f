#include <QApplication>
#include <QTimer>
#include <QWidget>

// The floor for start-up time and memory: an empty window of the program's client size.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(1169, 653);
    window.show();
    if (qEnvironmentVariableIntValue("VIMTALLY_EXIT_WHEN_IDLE") == 1)
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
