#pragma once

#include "storage/file_descriptor.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class QSocketNotifier;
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
    ~RaiseOnRequest() override;
    void setWindow(QWidget* window);

private:
    struct Connection;
    void takeConnections();
    void answer(Connection& connection);
    void drop(Connection& connection);
    void raiseWindow(const QByteArray& activationToken);

    struct SocketFile {
        std::string path;
        ino_t inode = 0;
    };
    SocketFile madeAt_;
    FileDescriptor listening_;
    QSocketNotifier* pending_ = nullptr;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::uint64_t connectionsTaken_ = 0;
    QPointer<QWidget> window_;
};

// The token a desktop gives a program it starts, so that the window it brings up may take the
// focus: Wayland's, or else X11's startup notification; printable ASCII only.
QByteArray launchToken();

// The second start: asks the copy that holds the current folder to bring its window forward,
// handing on the launch's activation token; true when it said it did.
bool askRunningCopyToRaise(const QByteArray& activationToken);

} // namespace vimtally
