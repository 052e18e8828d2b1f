/*
 * Checks sortItemLines against a slow but simple reference sort, byCollator, and against one order
 * written out by hand. The reference test sets the default locale, sorts the same awkward names
 * both ways under it and puts the old locale back before comparing. The default locale is shared
 * by the whole process, so both sorts must run between those two steps.
 */
#include "app/line_sorter.h"
#include "ui/text_codec.h"

#include <QCollator>
#include <QLocale>
#include <QTest>
#include <algorithm>
#include <numeric>

// The item lists sort as the locale's case-insensitive collation orders them, blank lines first
// and equal lines in their old order. The sort makes its own keys for speed; a plain sort through
// Qt's collator is the measure of its order.
class LineSorterTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once for each locale row, with the list of names unchanged.
    void sortsAsTheLocaleCollates_data();
    void sortsAsTheLocaleCollates();
    void equalLinesKeepTheirOrder();

private:
    // Default-constructed, so it holds the default locale in force when the test object is made,
    // before a row replaces it.
    const QLocale previous_;
};

namespace {

// Builds the expected order in the plainest way. The collator takes up the default locale when it
// is constructed, so this must be called after QLocale::setDefault.
std::vector<std::string> byCollator(const std::vector<std::string>& lines) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A line with nothing but spaces and tabs counts as blank, and so does an empty one, as the
    // search finds no other character in either.
    const auto blank = [](const std::string& line) {
        return line.find_first_not_of(" \t") == std::string::npos;
    };
    // Case is folded before the sort key is made, so "Apple" and "apple" give the same key without
    // relying on how the collator treats case in its keys.
    const auto text = [](const std::string& line) {
        return vimtally::displayText(line).toCaseFolded();
    };
    std::vector<std::string> sorted = lines;
    // The stable sort leaves lines that compare equal in the order they came in; std::sort would
    // give no such promise, and the expected order would not be settled.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const std::string& a, const std::string& b) {
        // Decides only between a blank line and one with text. Two blank lines go on to the key
        // comparison, so they are ordered among themselves as well.
        if (blank(a) != blank(b))
            return blank(a);
        // Both keys are made anew for every comparison, which is affordable for a short list of
        // names.
        return collator.sortKey(text(a)).compare(collator.sortKey(text(b))) < 0;
    });
    return sorted;
}

// Names a user may type: case, accents, digits, punctuation, spaces, tabs, other scripts.
const std::vector<std::string> trickyNames = {"banana",
                                              "Apple",
                                              "apple",
                                              "Cherry",
                                              "",
                                              "  ",
                                              "\t",
                                              "Äpfel",
                                              "apfel",
                                              "Zucchini",
                                              "zucchini ",
                                              "10 min run",
                                              "9 min run",
                                              "2nd breakfast",
                                              "(snack)",
                                              "-",
                                              "_under",
                                              "a-b",
                                              "ab",
                                              "a b",
                                              "\xc3\xa9"
                                              "clair",
                                              "eclair",
                                              "\xc3\x89"
                                              "CLAIR",
                                              "Stra\xc3\x9f"
                                              "e",
                                              "STRASSE",
                                              "\xc5\x93uf",
                                              "oeuf",
                                              "\xce\xb1\xce\xb2",
                                              "\xd0\xb1\xd0\xbe\xd1\x80\xd1\x89",
                                              "\xe6\x97\xa5",
                                              "caf\xe9",
                                              "Caf\xc3\xa9",
                                              "cafe",
                                              "Y",
                                              "y",
                                              "\xf0\x9f\x8d\x8e apple emoji",
                                              "~tilde",
                                              "!bang",
                                              "#hash",
                                              "0",
                                              "00",
                                              "aa",
                                              "aA",
                                              "Aa",
                                              "AA",
                                              "x\ty",
                                              "x y"};

} // namespace

// The locales disagree on purpose-made names: Swedish collation puts Ä after Z, German puts it
// with A, so "Äpfel" cannot have one fixed place that suits both rows.
void LineSorterTest::sortsAsTheLocaleCollates_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C";
    QTest::newRow("English") << "en_US";
    QTest::newRow("German") << "de_DE";
    QTest::newRow("Swedish") << "sv_SE";
}

void LineSorterTest::sortsAsTheLocaleCollates() {
    QFETCH(QString, locale);
    // Has to come before both sorts, since neither is handed a locale as an argument.
    QLocale::setDefault(QLocale(locale));
    const std::vector<std::string> expected = byCollator(trickyNames);
    const std::vector<std::string> sorted = vimtally::sortItemLines(trickyNames);
    // Restored before the checks, because a failing QVERIFY2 returns from the function at once and
    // would otherwise leave this row's locale set for the tests that follow.
    QLocale::setDefault(previous_);
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(sorted[i] == expected[i],
                 qPrintable(QStringLiteral("line %1: %2 where the collator puts %3")
                                .arg(i)
                                .arg(QString::fromStdString(sorted[i]),
                                     QString::fromStdString(expected[i]))));
    QCOMPARE(sorted.size(), expected.size());
}

void LineSorterTest::equalLinesKeepTheirOrder() {
    // Equal but for case: the collation sees no difference, so the list's own order stands.
    // Blank lines come first, in their own collation order.
    const std::vector<std::string> lines = {"pear", "Pear", "PEAR", "apple",
                                            "pEaR", " ",    "",     "pear"};
    // The empty line moves ahead of the single space although it came later in the input. The five
    // pears keep their input order, which leaves the two identical "pear" lines at either end of
    // the group.
    const std::vector<std::string> expected = {"",     " ",    "apple", "pear",
                                               "Pear", "PEAR", "pEaR",  "pear"};
    // Breaking ties by the bytes of the lines would bring the two "pear" entries together and fail
    // here.
    QCOMPARE(vimtally::sortItemLines(lines), expected);
}

QTEST_MAIN(LineSorterTest)
#include "tst_line_sorter.moc"
