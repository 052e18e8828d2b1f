#include "app/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The error box as the user sees it: caption "Vimtally", the error icon, one OK button, and the
// message with a full stop unless it already ends in a character at or below the full stop.
class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheMessageAsTheUserReadsIt_data();
    void showsTheMessageAsTheUserReadsIt();
};

void ErrorBoxTest::showsTheMessageAsTheUserReadsIt_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ends in a letter") << "Cannot open file indsave.txt"
                                      << "Cannot open file indsave.txt.";
    QTest::newRow("ends in a digit") << "Cannot create file mem1.txt2"
                                     << "Cannot create file mem1.txt2.";
    QTest::newRow("ends in a bracket") << "List index out of bounds (-1)"
                                       << "List index out of bounds (-1)";
    QTest::newRow("ends in a quotation mark")
        << "Can't access URL \"https://vimtally.example.org\""
        << "Can't access URL \"https://vimtally.example.org\"";
    QTest::newRow("Latin-1 bytes") << "'caf\xc3\xa9 ' is not a valid integer value"
                                   << "'caf\u00e9 ' is not a valid integer value.";
}

void ErrorBoxTest::showsTheMessageAsTheUserReadsIt() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    vimtally::setErrorBoxHandler({}); // the real box

    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    bool seen = false;
    // The box is modal: it is read, then closed with its button, from inside its own loop.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        buttons = box->buttons();
        box->button(QMessageBox::Ok)->click();
    });
    vimtally::showErrorBox(message.toStdString());

    QVERIFY(seen);
    QCOMPARE(text, shown);
    QCOMPARE(caption, QStringLiteral("Vimtally"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons.size(), 1);
}

QTEST_MAIN(ErrorBoxTest)
#include "tst_error_box.moc"
