#pragma once

#include "app/clock.h"
#include "app/error_box.h"
#include "app/week_session.h"
#include "ui/controls/outlined_label.h"
#include "ui/pages/lazy_page.h"
#include "ui/question_box.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

namespace vimtally::testing {

// A control of the window by its design name, which every control carries as its object name.
// Pages nobody opened have no controls yet: they are built first, as opening them would.
// The design names of each sheet page's controls, in the order of the sheets' tabs.
struct SheetNames {
    const char* sheet;
    const char* armButton;
    const char* readOut;
};
inline constexpr SheetNames sheetNames[] = {{"Health", "Hbutton", "locate"},
                                            {"indulge", "indbutton", "locatea"},
                                            {"exergrid", "exerbutton", "locateb"}};

template <class Control> Control* control(const QObject& window, const char* designName) {
    auto* found = window.findChild<Control*>(QLatin1String(designName));
    if (!found) {
        for (LazyPage* page : window.findChildren<LazyPage*>())
            page->ensureBuilt();
        found = window.findChild<Control*>(QLatin1String(designName));
    }
    if (!found)
        qFatal("The window has no control named %s of the type asked for", designName);
    return found;
}

// The weekly totals list as the Configure page shows it, and the running total beside it.
inline QStringList weeklyTotalsShown(const QObject& window) {
    const QAbstractItemModel* model = control<QListView>(window, "keeper")->model();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown.push_back(model->index(row, 0).data().toString());
    return shown;
}
inline QString runningTotalShown(const QObject& window) {
    return control<OutlinedLabel>(window, "runcap")->text();
}

// A fresh data folder as the current directory, an error box that records instead of waiting
// for a click, and a clock set to a known day.
class WindowFixture {
public:
    WindowFixture() : previous_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
        setErrorBoxHandler([this](const std::string& text) { errors.push_back(text); });
        setQuestionHandler([this](const QString& question) {
            questions.push_back(question);
            return answer;
        });
    }
    ~WindowFixture() {
        session.reset();
        setErrorBoxHandler({});
        setQuestionHandler({});
        QDir::setCurrent(previous_);
    }

    // 2026-12-16 is a Wednesday.
    MainWindow& start(QDate day = QDate(2026, 12, 16), bool show = true) {
        clock.set(QDateTime(day, QTime(16, 5, 7)));
        session = std::make_unique<WeekSession>(clock);
        if (show) {
            session->window().show();
            QTest::qWait(0);
        }
        return session->window();
    }
    // The close, as the program ends: the session saves the week and goes.
    void stop() { session.reset(); }
    MainWindow& window() { return session->window(); }

    static void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // A full set of data files, as a week in use leaves them.
    static void writeStandardFiles() {
        QByteArray sheet = "101\r\n8\r\n,MON,TUE,WED,THU,FRI,SAT,SUN\r\n";
        for (int row = 1; row < 101; ++row)
            sheet += ",,,,,,,\r\n";
        for (const char* name : {"indsave.txt", "hfood.txt", "EXEsave.txt"})
            writeFile(QString::fromLatin1(name), sheet);
        writeFile("mem1.txt", "Salmon\r\nCauliflower\r\n\r\nRunner Beans\r\n");
        writeFile("mem2.txt", "\r\nCake\r\nBeer\r\n");
        writeFile("mem3.txt", "\r\nSwimming\r\nCycling\r\n");
        writeFile("tot.cfg", "400\r\n");
        writeFile("cfig.vtz", "000100\r\n000150\r\n");
    }

    std::string lastError() const { return errors.empty() ? std::string() : errors.back(); }

    FixedClock clock{QDateTime()};
    std::vector<std::string> errors;
    // The questions asked, and the answer each gets.
    QStringList questions;
    bool answer = true;
    std::unique_ptr<WeekSession> session;

private:
    QTemporaryDir dir_;
    QString previous_;
};

} // namespace vimtally::testing
