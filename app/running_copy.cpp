#include "app/running_copy.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace vimtally {

namespace {

constexpr QByteArrayView request = "raise ";
constexpr QByteArrayView answered = "raised\n";
// No token of a desktop is this long; a request that is says something else.
constexpr qsizetype maxRequest = 1024;
constexpr int patienceMs = 3000;

// A folder of the user's own that nobody else may enter: the XDG runtime folder when it is one.
bool isPrivateFolder(const QByteArray& path) {
    struct stat st {};
    return path.startsWith('/') && ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Named after the data folder as the file system knows it (device and inode), so that every
// path to it, links and case included, meets the same copy.
QString socketPath() {
    struct stat folder {};
    if (::stat(".", &folder) != 0)
        return {};
    const QString name = QStringLiteral("vimtally-%1-%2-%3.socket")
                             .arg(::geteuid())
                             .arg(quint64(folder.st_dev), 0, 16)
                             .arg(quint64(folder.st_ino), 0, 16);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString base =
        isPrivateFolder(runtime) ? QString::fromLocal8Bit(runtime) : QDir::tempPath();
    return base + QLatin1Char('/') + name;
}

// The user at the other end of a connected socket is this user.
bool peerIsThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

} // namespace

QByteArray launchToken() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        QByteArray token = qgetenv(name);
        const bool plain =
            std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
        if (!token.isEmpty() && plain && token.size() < maxRequest - request.size())
            return token;
    }
    return {};
}

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool windowManagerRuns(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    return reply && xcb_get_property_value_length(reply.get()) > 0;
}

// The time of the click that started a launch, from X11's startup notification ("..._TIME<n>").
xcb_timestamp_t launchTime(const QByteArray& startupId) {
    const qsizetype at = startupId.lastIndexOf("_TIME");
    bool ok = false;
    const uint time = at < 0 ? 0 : startupId.mid(at + 5).toUInt(&ok);
    return ok ? time : xcb_timestamp_t{XCB_CURRENT_TIME};
}

// X11 gives the focus only to a request newer than its last change: Qt's own request carries the
// time of the last event the window saw, which another window taking the focus since makes
// stale. The launch's click time is used instead, or, from a terminal, the present. A window
// manager is asked as a pager asks it; without one the focus is set directly.
void activateOnX11(QWidget& window, const QByteArray& startupId) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto target = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_timestamp_t time = launchTime(startupId);
    if (windowManagerRuns(connection, root)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = internAtom(connection, "_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2; // a pager's request, which window managers follow
        message.data.data32[1] = time;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
    } else {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, target, time);
    }
    xcb_flush(connection);
}

} // namespace

RaiseOnRequest::RaiseOnRequest(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    const QString path = socketPath();
    if (path.isEmpty())
        return;
    // This copy holds the folder's lock, so a socket left there is a killed copy's.
    QLocalServer::removeServer(path);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (server_->listen(path))
        connect(server_, &QLocalServer::newConnection, this, &RaiseOnRequest::takeConnections);
}

void RaiseOnRequest::setWindow(QWidget* window) {
    window_ = window;
    takeConnections();
}

void RaiseOnRequest::takeConnections() {
    if (!window_)
        return;
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
        answer(socket);
    }
}

void RaiseOnRequest::answer(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxRequest)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(maxRequest).trimmed();
    if (line != request.trimmed() && !line.startsWith(request)) {
        socket->abort();
        return;
    }
    raiseWindow(line.mid(request.size()));
    socket->write(answered.data(), answered.size());
    socket->disconnectFromServer();
}

void RaiseOnRequest::raiseWindow(const QByteArray& activationToken) {
    // The platform reads the token as it activates a window: Wayland's compositors give the
    // focus only with one.
    if (!activationToken.isEmpty()) {
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
        qputenv("DESKTOP_STARTUP_ID", activationToken);
    }
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
    activateOnX11(*window_, activationToken);
}

bool askRunningCopyToRaise(const QByteArray& activationToken) {
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(patienceMs) || !peerIsThisUser(socket))
        return false;
    socket.write(request.toByteArray() + activationToken + '\n');
    if (!socket.waitForBytesWritten(patienceMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(patienceMs))
            return false;
    }
    return socket.readLine() == answered;
}

} // namespace vimtally
