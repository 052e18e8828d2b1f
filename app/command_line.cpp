#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vimtally {

namespace {

constexpr int usageError = 2;
// --help or --version whose answer could not be written.
constexpr int lostAnswer = 1;
// What the check alone (VIMTALLY_CHECK_ARGUMENTS) ends with where the window would open.
constexpr int windowToOpen = 3;

// What --help says beyond the options: where the week is kept and what the launcher reads.
constexpr const char* description =
    "Keeps a weekly score of healthy food (+30 a mark), indulgences (-20) and exercises (+50).\n"
    "\n"
    "The week is kept in eight plain text files in the data folder, which the vimtally\n"
    "command enters before the program starts: $VIMTALLY_DATA when that is set (a relative\n"
    "path is taken from the current folder), else $XDG_DATA_HOME/vimtally, which is\n"
    "~/.local/share/vimtally unless XDG_DATA_HOME is set to an absolute path. The files are\n"
    "read when the window opens and written when it closes. The first close of each day keeps\n"
    "a backup of them in vimtally-backups/<machine>/<YYYY-MM-DD>/ inside the data folder, for\n"
    "the newest 30 days; <machine> is this machine's own name, so that a folder kept on two\n"
    "machines keeps each one's backups apart. One copy runs in a data folder at a time:\n"
    "starting another brings the running one's window forward. Qt's own options, such as\n"
    "-platform wayland, are passed on.";

// Qt's options, which the application object takes for itself: accepted here, not shown.
void acceptQtOptions(QCommandLineParser& parser) {
    for (const char* withValue : {"platform",        "platformpluginpath",
                                  "platformtheme",   "plugin",
                                  "qwindowgeometry", "qwindowicon",
                                  "qwindowtitle",    "session",
                                  "display",         "geometry",
                                  "style",           "stylesheet",
                                  "qmljsdebugger",   "name",
                                  "title",           "visual",
                                  "ncols",           "cmap",
                                  "dialogs",         "fontengine"}) {
        QCommandLineOption option(QString::fromLatin1(withValue));
        option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* flag : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(flag));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Whether the text reached the stream; errno says why not.
bool print(std::FILE* stream, const QString& text) {
    errno = 0;
    const bool written = std::fputs(text.toLocal8Bit().constData(), stream) >= 0;
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

// An answer a script reads must not pass for given when it was lost (a full disk, a closed
// standard output): the status says so and standard error says why.
int answer(const QString& text, const char* what) {
    if (print(stdout, text))
        return 0;
    const int error = errno;
    std::fprintf(stderr, "vimtally: cannot write the %s: %s\n", what,
                 error ? std::strerror(error) : "write error");
    return lostAnswer;
}

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]));

    QCommandLineParser parser;
    // Qt's options take one dash, as "-platform xcb"; ours take both forms.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QString::fromLatin1(description));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and ends."));
    parser.addOption(help);
    parser.addOption(version);
    acceptQtOptions(parser);

    const bool parsed = parser.parse(arguments);
    if (parsed && parser.isSet(help)) {
        // Without an application object the parser knows no program name.
        return answer(parser.helpText().replace(QLatin1String("<executable_name>"),
                                                QLatin1String("vimtally")),
                      "help");
    }
    if (parsed && parser.isSet(version))
        return answer(QStringLiteral("Vimtally %1\n").arg(QString::fromLatin1(VIMTALLY_VERSION)),
                      "version");
    QString mistake = parsed ? QString() : parser.errorText();
    if (parsed && !parser.positionalArguments().isEmpty())
        mistake =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().front());
    if (!mistake.isEmpty()) {
        print(stderr, QStringLiteral("vimtally: %1\nTry 'vimtally --help' for more information.\n")
                          .arg(mistake));
        return usageError;
    }
    if (std::getenv("VIMTALLY_CHECK_ARGUMENTS"))
        return windowToOpen;
    return std::nullopt;
}

} // namespace vimtally
