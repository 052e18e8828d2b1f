/*
 * Checks which bytes a LineDocument gives back once new text has replaced the lines it was loaded
 * with. Each data row supplies loaded bytes, the typed text, the expected bytes and whether the
 * text ends in a line break. A helper runs load, type and read in that order on a fresh document,
 * so rows share no state. The expected encoding of a line depends on the loaded lines: text
 * already among them keeps its old bytes, and new text takes the encoding that prevails in the
 * list.
 */
#include "ui/line_document.h"

#include <QTest>

using namespace vimtally;

using Lines = std::vector<std::string>;
// Lets a list of byte strings travel through QVariant, which the addColumn and QFETCH calls below
// need.
Q_DECLARE_METATYPE(Lines)

// The bytes an editor gives back after its whole text was typed over the loaded lines.
static TextLines typedLineBytes(const TextLines& loaded, const QString& text) {
    LineDocument document;
    // Loading comes first because the bytes chosen for the typed text depend on these lines.
    document.setLines(loaded);
    document.setText(text);
    return document.textLines();
}

// The editor's raw document text separates its lines with U+2029.
static QString document(std::initializer_list<const char16_t*> lines) {
    QStringList text;
    for (const char16_t* line : lines)
        text.push_back(QString::fromUtf16(line));
    return text.join(QChar::ParagraphSeparator);
}

class TestTypedLines : public QObject {
    Q_OBJECT

private slots:
    void bytesOfTheTypedLines_data();
    void bytesOfTheTypedLines();
};

void TestTypedLines::bytesOfTheTypedLines_data() {
    QTest::addColumn<Lines>("loaded");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Lines>("stored");
    QTest::addColumn<bool>("endsWithBreak");

    const Lines latin1List{"caf\xe9", "cr\xe8me"};
    QTest::newRow("untouched Latin-1 line keeps its bytes beside an edited one")
        << Lines{"caf\xe9", "Tea"} << document({u"café", u"Teas"}) << Lines{"caf\xe9", "Teas"}
        << false;
    QTest::newRow("new line of a Latin-1 list is Latin-1")
        << latin1List << document({u"café", u"crème", u"thé"})
        << Lines{"caf\xe9", "cr\xe8me", "th\xe9"} << false;
    // The euro sign, U+20AC, lies outside Latin-1, so the whole line changes encoding: its è goes
    // from E8 to C3 A8, while the untouched line keeps E9.
    QTest::newRow("a character Latin-1 cannot hold makes its line UTF-8")
        << latin1List << document({u"café", u"crème 5 €"})
        << Lines{"caf\xe9", "cr\xc3\xa8me 5 \xe2\x82\xac"} << false;
    // In Latin-1 this text would be the bytes C3 A9, which read back as é; four UTF-8 bytes keep
    // it distinct.
    QTest::newRow("Latin-1 bytes that would read as UTF-8 are stored as UTF-8")
        << latin1List << document({u"Ã©"}) << Lines{"\xc3\x83\xc2\xa9"} << false;
    QTest::newRow("new line of a UTF-8 list is UTF-8")
        << Lines{"caf\xc3\xa9"} << document({u"café", u"thé"}) << Lines{"caf\xc3\xa9", "th\xc3\xa9"}
        << false;
    QTest::newRow("new line of an ASCII list is UTF-8")
        << Lines{"Tea"} << document({u"Tea", u"thé"}) << Lines{"Tea", "th\xc3\xa9"} << false;
    QTest::newRow("more Latin-1 lines than UTF-8 ones make a Latin-1 list")
        << Lines{"caf\xe9", "cr\xe8me", "th\xc3\xa9"} << document({u"pré"}) << Lines{"pr\xe9"}
        << false;
    // Both loaded lines read as the same text, so equal typed lines take the stored bytes in
    // loaded order, E9 first.
    QTest::newRow("one text in both encodings: each keeps its bytes, in order")
        << Lines{"caf\xe9", "caf\xc3\xa9"} << document({u"Oats", u"café", u"café"})
        << Lines{"Oats", "caf\xe9", "caf\xc3\xa9"} << false;
    QTest::newRow("moved and deleted lines keep their bytes")
        << Lines{"b\xe9", "a\xe9", "c"} << document({u"c", u"aé"}) << Lines{"c", "a\xe9"} << false;
    // The literal is split because a hex escape swallows all following hex digits, and b is one.
    QTest::newRow("no-break space kept") << Lines{"a\xa0"
                                                  "b"}
                                         << document({u"a\u00a0b", u"x"})
                                         << Lines{"a\xa0"
                                                  "b",
                                                  "x"}
                                         << false;
    // The empty piece after the last separator becomes the flag, not an extra blank line.
    QTest::newRow("final break") << Lines{"Tea"} << document({u"Tea", u""}) << Lines{"Tea"} << true;
    QTest::newRow("newline and line separator break lines too")
        << Lines{} << QStringLiteral("a\nb\u2028c\n") << Lines{"a", "b", "c"} << true;
    QTest::newRow("blank lines") << Lines{""} << document({u"", u"", u"x"}) << Lines{"", "", "x"}
                                 << false;
    QTest::newRow("empty text") << Lines{"Tea"} << QString() << Lines{} << false;
}

void TestTypedLines::bytesOfTheTypedLines() {
    QFETCH(Lines, loaded);
    QFETCH(QString, text);
    QFETCH(Lines, stored);
    QFETCH(bool, endsWithBreak);
    // The list is loaded with its final break set, so rows expecting false show that the flag
    // follows the typed text.
    const TextLines typed = typedLineBytes({loaded, true}, text);
    QCOMPARE(typed.lines, stored);
    QCOMPARE(typed.endsWithBreak, endsWithBreak);
}

QTEST_APPLESS_MAIN(TestTypedLines)
#include "tst_typed_lines.moc"
