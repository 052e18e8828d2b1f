#include "app/running_copy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstring>
#include <future>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace vimtally;

// The running copy's side of a second start, with the second start's request made from another
// thread of the same process (it waits for the answer, which the event loop here gives).
class RunningCopyTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(runtime_.isValid() && folder_.isValid());
        QVERIFY(QFile::setPermissions(runtime_.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
        qunsetenv("XDG_ACTIVATION_TOKEN");
        qunsetenv("DESKTOP_STARTUP_ID");
        QDir::setCurrent(folder_.path());
    }

    void aRequestBringsTheWindowForwardWithTheLaunchToken();
    void requestsWaitForTheWindow();
    void noCopyNoAnswer();
    void launchTokenTakesPlainTextOnly();
    void idleConnectionsTakeFewDescriptorsAndGo();
    void theSocketIsTheUsersAloneWhateverTheUmask();
    void anotherUserIsNotAnswered();

private:
    static std::future<bool> askFromAnotherThread(const QByteArray& token) {
        return std::async(std::launch::async, [token] { return askRunningCopyToRaise(token); });
    }
    // The event loop runs meanwhile, so the running copy's side answers.
    static bool waitFor(std::future<bool>& answer) {
        QDeadlineTimer deadline(10000);
        while (answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
               !deadline.hasExpired())
            QTest::qWait(10);
        return answer.get();
    }

    QTemporaryDir runtime_;
    QTemporaryDir folder_;
};

void RunningCopyTest::aRequestBringsTheWindowForwardWithTheLaunchToken() {
    RaiseOnRequest raiser;
    QWidget window;
    window.showMinimized();
    raiser.setWindow(&window);
    std::future<bool> answer = askFromAnotherThread("launch-token-42");
    QVERIFY(waitFor(answer));
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("launch-token-42"));
}

void RunningCopyTest::requestsWaitForTheWindow() {
    RaiseOnRequest raiser;
    std::future<bool> answer = askFromAnotherThread({});
    QTest::qWait(200);
    QVERIFY(answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    QWidget window;
    raiser.setWindow(&window);
    QVERIFY(waitFor(answer));
    QVERIFY(window.isVisible());
    QVERIFY(qgetenv("XDG_ACTIVATION_TOKEN").isEmpty());
}

// Another folder is another copy's: nobody answers there.
void RunningCopyTest::noCopyNoAnswer() {
    RaiseOnRequest raiser;
    QWidget window;
    raiser.setWindow(&window);
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    std::future<bool> answer = askFromAnotherThread({});
    QVERIFY(!waitFor(answer));
    QVERIFY(!window.isVisible());
}

void RunningCopyTest::launchTokenTakesPlainTextOnly() {
    qputenv("DESKTOP_STARTUP_ID", "x11-id_TIME1234");
    QCOMPARE(launchToken(), QByteArray("x11-id_TIME1234"));
    qputenv("XDG_ACTIVATION_TOKEN", "wayland-token");
    QCOMPARE(launchToken(), QByteArray("wayland-token"));
    qputenv("XDG_ACTIVATION_TOKEN", "two\nlines");
    QCOMPARE(launchToken(), QByteArray("x11-id_TIME1234"));
    qputenv("DESKTOP_STARTUP_ID", QByteArray(2000, 'x'));
    QCOMPARE(launchToken(), QByteArray());
}

static int openDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// A buggy client of the same user opens many connections and sends nothing. Each gets into the
// queue (as many second starts at once do), only a few are held open at a time, and a second
// start behind them all is answered while they are still open.
void RunningCopyTest::idleConnectionsTakeFewDescriptorsAndGo() {
    RaiseOnRequest raiser;
    QWidget window;
    raiser.setWindow(&window);
    struct stat folder {};
    QCOMPARE(::stat(".", &folder), 0);
    const QByteArray path =
        runtime_.path().toLocal8Bit() + QStringLiteral("/vimtally-%1-%2-%3.socket")
                                            .arg(::geteuid())
                                            .arg(quint64(folder.st_dev), 0, 16)
                                            .arg(quint64(folder.st_ino), 0, 16)
                                            .toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    constexpr int silent = 200;
    const int before = openDescriptors();
    std::vector<FileDescriptor> clients;
    for (int i = 0; i < silent; ++i) {
        FileDescriptor client(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        QVERIFY(client.valid());
        QVERIFY2(::connect(client.get(), reinterpret_cast<const sockaddr*>(&address),
                           sizeof address) == 0,
                 qPrintable(QStringLiteral("connection %1: %2").arg(i).arg(strerror(errno))));
        clients.push_back(std::move(client));
    }
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    // The clients' own, and a few of the running copy's.
    QCOMPARE_LE(openDescriptors() - before, silent + 20);

    std::future<bool> answer = askFromAnotherThread({});
    QVERIFY(waitFor(answer));
    QVERIFY(window.isVisible());
}

// Only the same user may connect, also under a umask that would let anyone write the socket.
void RunningCopyTest::theSocketIsTheUsersAloneWhateverTheUmask() {
    const mode_t umask = ::umask(0);
    const RaiseOnRequest raiser;
    ::umask(umask);
    const QStringList sockets =
        QDir(runtime_.path()).entryList({QStringLiteral("vimtally-*.socket")}, QDir::System);
    QCOMPARE(sockets.size(), 1);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(runtime_.filePath(sockets.front())).constData(), &st), 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    QCOMPARE(st.st_mode & 077, 0u);
}

// Should another user reach the socket (a folder or socket made reachable by mistake), the
// running copy still answers only its own user: the connection is closed unanswered.
void RunningCopyTest::anotherUserIsNotAnswered() {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr)
        QSKIP("root, to connect as another user");
    RaiseOnRequest raiser;
    QWidget window;
    raiser.setWindow(&window);
    const QStringList sockets =
        QDir(runtime_.path()).entryList({QStringLiteral("vimtally-*.socket")}, QDir::System);
    QCOMPARE(sockets.size(), 1);
    const QByteArray path = QFile::encodeName(runtime_.filePath(sockets.front()));
    QCOMPARE(::chmod(QFile::encodeName(runtime_.path()).constData(), 0711), 0);
    QCOMPARE(::chmod(path.constData(), 0777), 0);

    const uid_t uid = nobody->pw_uid;
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // 0: not answered; 1: answered; 2: could not ask.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0 || fd < 0 ||
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::send(fd, "raise \n", 7, MSG_NOSIGNAL) != 7)
            ::_exit(2);
        char reply[16];
        ::_exit(::read(fd, reply, sizeof reply) > 0 ? 1 : 0);
    }
    int status = 0;
    QDeadlineTimer deadline(10000);
    while (::waitpid(child, &status, WNOHANG) == 0 && !deadline.hasExpired())
        QTest::qWait(10);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(RunningCopyTest)
#include "tst_running_copy.moc"
