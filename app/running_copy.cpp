#include "app/running_copy.h"

#include "storage/file_descriptor.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace vimtally {

namespace {

constexpr QByteArrayView request = "raise ";
constexpr QByteArrayView answered = "raised\n";
// No token of a desktop is this long; a request that is says something else.
constexpr qsizetype maxRequest = 1024;
constexpr int patienceMs = 3000;
// A second start sends its line at once; a connection silent as long as the second start waits
// for its answer is no second start, and goes.
constexpr int idleMs = patienceMs;
// Connections read at a time: a buggy client that opens many and sends nothing cannot take every
// descriptor the close needs. A new one takes the place of the oldest, so that such a client
// cannot keep a second start waiting either; the queue holds many second starts at once.
constexpr std::size_t maxConnections = 16;
// While no descriptor is to be had, the queue is left alone this long rather than looked at again
// at once (it stays readable, so the loop would spin).
constexpr int descriptorsShortMs = 500;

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
bool peerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

// The address of a socket at path; false when the path is too long for one.
bool socketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

// Waits up to the time left until the socket is ready for events; false when the time ran out.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready{fd, events, 0};
        const int got = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (got > 0)
            return true;
        if (got < 0 && errno != EINTR)
            return false;
    }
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

// A request being read: a connection of this user's, until its line is whole.
struct RaiseOnRequest::Connection {
    FileDescriptor socket;
    QByteArray received;
    std::unique_ptr<QSocketNotifier> readable;
    QTimer idle;
    std::uint64_t number = 0;
    bool dropped = false;
};

RaiseOnRequest::RaiseOnRequest(QObject* parent) : QObject(parent) {
    const QString path = socketPath();
    sockaddr_un address;
    if (path.isEmpty() || !socketAddress(path, address))
        return;
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.valid())
        return;
    // This copy holds the folder's lock, so a socket left there is a killed copy's.
    struct stat left {};
    if (::lstat(address.sun_path, &left) == 0 && S_ISSOCK(left.st_mode) &&
        left.st_uid == ::geteuid())
        ::unlink(address.sun_path);
    const mode_t umask = ::umask(077); // the user's alone from the start
    const bool bound =
        ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(umask);
    if (!bound || ::listen(socket.get(), SOMAXCONN) != 0)
        return;
    struct stat made {};
    if (::lstat(address.sun_path, &made) == 0)
        madeAt_ = {address.sun_path, made.st_ino};
    listening_ = std::move(socket);
    // Enabled once there is a window to raise; until then requests wait in the queue.
    pending_ = new QSocketNotifier(listening_.get(), QSocketNotifier::Read, this);
    pending_->setEnabled(false);
    connect(pending_, &QSocketNotifier::activated, this, &RaiseOnRequest::takeConnections);
}

RaiseOnRequest::~RaiseOnRequest() {
    // The socket goes with the copy, unless another has put its own in its place since.
    struct stat now {};
    if (!madeAt_.path.empty() && ::lstat(madeAt_.path.c_str(), &now) == 0 &&
        S_ISSOCK(now.st_mode) && now.st_ino == madeAt_.inode)
        ::unlink(madeAt_.path.c_str());
}

void RaiseOnRequest::setWindow(QWidget* window) {
    window_ = window;
    if (pending_)
        pending_->setEnabled(window_ != nullptr);
}

void RaiseOnRequest::takeConnections() {
    for (;;) {
        FileDescriptor socket(
            ::accept4(listening_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!socket.valid()) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                pending_->setEnabled(false);
                QTimer::singleShot(descriptorsShortMs, this, [this] { setWindow(window_); });
            }
            return;
        }
        if (!peerIsThisUser(socket.get()))
            continue; // closed unanswered
        if (connections_.size() >= maxConnections)
            connections_.erase(connections_.begin()); // not within its own notifier's call
        auto connection = std::make_unique<Connection>();
        connection->number = ++connectionsTaken_;
        connection->readable =
            std::make_unique<QSocketNotifier>(socket.get(), QSocketNotifier::Read);
        connection->socket = std::move(socket);
        Connection* reading = connection.get();
        connect(connection->readable.get(), &QSocketNotifier::activated, this,
                [this, reading] { answer(*reading); });
        connection->idle.setSingleShot(true);
        connect(&connection->idle, &QTimer::timeout, this, [this, reading] { drop(*reading); });
        connection->idle.start(idleMs);
        connections_.push_back(std::move(connection));
        // A second start's line is mostly there already.
        answer(*reading);
    }
}

void RaiseOnRequest::answer(Connection& connection) {
    char bytes[256];
    const ssize_t got = ::read(connection.socket.get(), bytes, sizeof bytes);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got > 0)
        connection.received.append(bytes, got);
    const qsizetype end = connection.received.indexOf('\n');
    if (end >= 0 && window_) {
        const QByteArray line = connection.received.left(end).trimmed();
        if (line == request.trimmed() || line.startsWith(request)) {
            raiseWindow(line.mid(request.size()));
            // A reply this short fits in any socket's buffer.
            [[maybe_unused]] const ssize_t sent =
                ::send(connection.socket.get(), answered.data(), answered.size(), MSG_NOSIGNAL);
        }
    } else if (got > 0 && connection.received.size() <= maxRequest) {
        return; // the line goes on
    }
    // Answered, or ended, broken or too long.
    drop(connection);
}

void RaiseOnRequest::drop(Connection& connection) {
    // It goes after the call that dropped it returns, which may be its own notifier's.
    if (connection.dropped)
        return;
    connection.dropped = true;
    connection.readable->setEnabled(false);
    connection.idle.stop();
    QMetaObject::invokeMethod(
        this,
        [this, number = connection.number] {
            std::erase_if(connections_,
                          [number](const auto& held) { return held->number == number; });
        },
        Qt::QueuedConnection);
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
    sockaddr_un address;
    if (path.isEmpty() || !socketAddress(path, address))
        return false;
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // A full queue (EAGAIN) counts as a copy that cannot be reached.
    if (!socket.valid() ||
        ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !peerIsThisUser(socket.get()))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    QByteArray toSend = request.toByteArray() + activationToken + '\n';
    while (!toSend.isEmpty()) {
        const ssize_t sent = ::send(socket.get(), toSend.constData(),
                                    static_cast<std::size_t>(toSend.size()), MSG_NOSIGNAL);
        if (sent > 0)
            toSend.remove(0, sent);
        else if (!(sent < 0 && (errno == EAGAIN || errno == EINTR)) ||
                 !waitFor(socket.get(), POLLOUT, deadline))
            return false;
    }
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() <= answered.size()) {
        char bytes[64];
        const ssize_t got = ::read(socket.get(), bytes, sizeof bytes);
        if (got > 0)
            reply.append(bytes, got);
        else if (got == 0 || !(errno == EAGAIN || errno == EINTR) ||
                 !waitFor(socket.get(), POLLIN, deadline))
            return false;
    }
    return reply == answered;
}

} // namespace vimtally
