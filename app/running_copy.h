#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace vimtally {

// The copy of the program that holds a data folder answers on a local socket named after the
// folder, readable by its user alone: a second start in the same folder asks it to bring its
// window forward instead of saying that it is already open. Both ends make sure the other is the
// same user.
class RaiseOnRequest : public QObject {
    Q_OBJECT

public:
    // Listens from now on; requests wait until a window is given.
    explicit RaiseOnRequest(QObject* parent = nullptr);
    void setWindow(QWidget* window);

private:
    void takeConnections();
    void answer(QLocalSocket* socket);
    void raiseWindow(const QByteArray& activationToken);

    QLocalServer* server_;
    QPointer<QWidget> window_;
};

// The token a desktop gives a program it starts, so that the window it brings up may take the
// focus: Wayland's, or else X11's startup notification; printable ASCII only.
QByteArray launchToken();

// The second start: asks the copy that holds the current folder to bring its window forward,
// handing on the launch's activation token; true when it said it did.
bool askRunningCopyToRaise(const QByteArray& activationToken);

} // namespace vimtally
