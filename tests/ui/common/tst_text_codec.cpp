/*
 * Compares the program's own conversions between bytes and UTF-16 with Qt's, taking the expected
 * results from Qt while the test runs. Decoding and encoding each have a helper that converts one
 * input both ways and describes a mismatch in hex. Each helper is fed first from a table of edge
 * cases, then with 200000 generated inputs. A last test checks that text passes into a QString and
 * back unchanged, which the encoding helper relies on.
 */
#include "record/byte_text.h"
#include "ui/text_codec.h"

#include <QStringDecoder>
#include <QTest>
#include <random>

using namespace vimtally;

namespace {

// What the program showed bytes as when it decoded them with Qt: ASCII, else Qt's UTF-8 decoder
// when it finds no error, else Latin-1.
DecodedText qtDecoded(const std::string& bytes) {
    // The explicit length keeps NUL bytes inside the input; a plain C string would end at the
    // first one.
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const auto units = [](const QString& text) {
        return std::u16string(QStringView(text).utf16(), static_cast<std::size_t>(text.size()));
    };
    // Where char is signed, a byte such as e9 is negative and would pass the comparison without
    // the cast. Empty input passes too and so counts as ASCII.
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return {units(QString::fromLatin1(view)), ByteEncoding::Ascii};
    // Stateless makes a sequence cut short at the end an error; otherwise the decoder would hold
    // it back and wait for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object, and turning it into a QString is what runs the decoder. With
    // auto here, hasError() would be asked before anything was decoded.
    const QString text = utf8.decode(view);
    if (!utf8.hasError())
        return {units(text), ByteEncoding::Utf8};
    // One bad byte turns the whole input into Latin-1: ef bb bf e9 gives four characters, with no
    // mark recognised at the start.
    return {units(QString::fromLatin1(view)), ByteEncoding::Latin1};
}

QString hex(std::string_view bytes) {
    return QString::fromLatin1(
        QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex(' '));
}

QString hex(std::u16string_view text) {
    QStringList units;
    for (char16_t unit : text)
        units << QString::number(unit, 16);
    return units.join(QLatin1Char(' '));
}

// The decoding of the record and of the ui's wrapper, each against Qt's; a failure names the
// bytes.
bool decodesAsQt(const std::string& bytes, QString* failure) {
    const DecodedText expected = qtDecoded(bytes);
    const DecodedText decoded = decodedText(bytes);
    const QString shown = displayText(bytes);
    // The last two checks cover functions that could disagree with decodedText(): encodingOf(),
    // which gives the encoding alone, and the ui's displayText().
    const bool same = decoded.text == expected.text && decoded.encoding == expected.encoding &&
                      encodingOf(bytes) == expected.encoding && toUtf16(shown) == expected.text;
    if (!same)
        *failure = QStringLiteral("bytes %1: Qt gives %2 (%3), ours %4 (%5), shown %6")
                       .arg(hex(bytes), hex(expected.text))
                       .arg(static_cast<int>(expected.encoding))
                       .arg(hex(decoded.text))
                       .arg(static_cast<int>(decoded.encoding))
                       .arg(hex(toUtf16(shown)));
    return same;
}

bool encodesAsQt(const std::u16string& text, QString* failure) {
    // Qt gets the same units only if toQString() changes none of them, lone surrogates included;
    // textCrossesToQtUnitForUnit() checks that on its own.
    const QString qtText = toQString(text);
    const QByteArray qt = qtText.toUtf8();
    const std::string expected(qt.constData(), static_cast<std::size_t>(qt.size()));
    const bool same = utf8Bytes(text) == expected && storedBytes(qtText) == expected;
    if (!same)
        *failure = QStringLiteral("text %1: Qt gives %2, ours %3")
                       .arg(hex(text), hex(expected), hex(utf8Bytes(text)));
    return same;
}

// UTF-8 as an encoder that checks nothing writes it: any value up to 21 bits, in the given
// number of bytes, so overlong forms, surrogates and values past U+10FFFF come out too.
std::string encodeLoosely(char32_t code, int length) {
    if (length == 1)
        return std::string(1, static_cast<char>(code & 0x7F));
    std::string bytes(static_cast<std::size_t>(length), '\0');
    // Fills the bytes from the last to the second with six bits each. U+20AC in three bytes gives
    // ac, then 82, and leaves 2 for the lead byte.
    for (int i = length - 1; i > 0; --i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(0x80 | (code & 0x3F));
        code >>= 6;
    }
    // Sets as many high bits as there are bytes: c0 for two, e0 for three, f0 for four. A value
    // too big for its length spills into these bits: 0x800 in two bytes comes out as e0 80, a
    // three-byte lead cut short.
    const unsigned lead = (0xFF00U >> length) & 0xFF;
    bytes[0] = static_cast<char>(lead | code);
    return bytes;
}

} // namespace

// Has to stand at global scope, after the unnamed namespace is closed, as the macro specialises a
// Qt template.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::u16string)

// The record's decoder and encoder stand in for Qt's: these hold them to Qt's results, on the
// cases where UTF-8 decoders differ and on many random inputs.
class TestTextCodec : public QObject {
    Q_OBJECT

private slots:
    void decodesTrickyBytesAsQt_data();
    void decodesTrickyBytesAsQt();
    void decodesRandomBytesAsQt();
    void encodesTrickyTextAsQt_data();
    void encodesTrickyTextAsQt();
    void encodesRandomTextAsQt();
    void textCrossesToQtUnitForUnit();
};

void TestTextCodec::decodesTrickyBytesAsQt_data() {
    QTest::addColumn<std::string>("bytes");
    // Rows that contain a NUL pass a length, or the string would stop there. The literal with
    // "abc" is split because a hex escape takes in all hex digits that follow it.
    const std::pair<const char*, std::string> rows[] = {
        {"empty", ""},
        {"ASCII with a NUL", std::string("a\0b", 3)},
        {"UTF-8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"Latin-1", "caf\xe9"},
        {"byte order mark alone", "\xef\xbb\xbf"},
        {"byte order mark, then text", "\xef\xbb\xbf"
                                       "abc"},
        {"byte order mark twice", "\xef\xbb\xbf\xef\xbb\xbf"},
        {"byte order mark after text", "a\xef\xbb\xbf"},
        {"byte order mark cut short", "\xef\xbb"},
        {"byte order mark, then Latin-1", "\xef\xbb\xbf\xe9"},
        {"smallest of each length", std::string("\x00\xc2\x80\xe0\xa0\x80\xf0\x90\x80\x80", 10)},
        {"largest of each length", "\x7f\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
        {"overlong NUL", std::string("\xc0\x80", 2)},
        {"overlong two bytes", "\xc1\xbf"},
        {"overlong three bytes", "\xe0\x9f\xbf"},
        {"overlong four bytes", "\xf0\x8f\xbf\xbf"},
        {"first surrogate", "\xed\xa0\x80"},
        {"last surrogate", "\xed\xbf\xbf"},
        {"encoded surrogate pair", "\xed\xa0\xbd\xed\xb8\x80"},
        {"just below the surrogates", "\xed\x9f\xbf"},
        {"just above the surrogates", "\xee\x80\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80"},
        {"lead byte F5", "\xf5\x80\x80\x80"},
        {"lead byte F8", "\xf8\x88\x80\x80\x80"},
        {"bytes FE and FF", "\xfe\xff"},
        {"lone continuation byte", "a\x80"},
        {"continuation byte too many", "\xc3\xa9\xa9"},
        {"two bytes cut short", "\xc3"},
        {"three bytes cut short", "\xe2\x82"},
        {"four bytes cut short", "\xf0\x9f\x98"},
        {"cut short, then ASCII", "\xe2\x82x"},
        {"cut short inside the text", "\xe2\x28\xa1"},
        {"noncharacter U+FFFE", "\xef\xbf\xbe"},
        {"noncharacter U+FFFF", "\xef\xbf\xbf"},
        {"noncharacter U+FDD0", "\xef\xb7\x90"},
        {"noncharacter U+1FFFF", "\xf0\x9f\xbf\xbf"},
        {"noncharacter U+10FFFE", "\xf4\x8f\xbf\xbe"},
        {"Latin-1 that reads as UTF-8", "\xc3\x83\xc2\xa9"},
    };
    for (const auto& [name, bytes] : rows)
        QTest::newRow(name) << bytes;
}

void TestTextCodec::decodesTrickyBytesAsQt() {
    QFETCH(std::string, bytes);
    QString failure;
    QVERIFY2(decodesAsQt(bytes, &failure), qPrintable(failure));
}

// Random bytes are nearly never UTF-8, so the strings are pieced together from UTF-8 sequences of
// every length (of any value, overlong, surrogate or too large alike), single bytes of any value,
// sequences cut short and byte order marks.
void TestTextCodec::decodesRandomBytesAsQt() {
    // A fixed seed repeats the same inputs on every run with the same standard library, so a
    // failure can be reproduced. The distribution's results may differ between libraries.
    std::mt19937 random(20240611);
    // Gives 0 to n - 1. n must not be 0, as n - 1 would wrap to the largest unsigned value.
    const auto below = [&random](unsigned n) {
        return std::uniform_int_distribution<unsigned>(0, n - 1)(random);
    };
    int utf8 = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string bytes;
        const unsigned pieces = below(6);
        for (unsigned p = 0; p < pieces; ++p) {
            // Four cases get a sixth of the pieces each; the default takes both remaining values,
            // so a third are mostly valid sequences.
            switch (below(6)) {
            case 0:
                bytes += static_cast<char>(below(256));
                break;
            case 1:
                bytes += static_cast<char>('a' + below(26));
                break;
            case 2: {
                const int length = 2 + static_cast<int>(below(3));
                const std::string sequence = encodeLoosely(below(0x200000), length);
                // Keeps between one byte and the whole sequence, so this case also yields uncut
                // ones.
                bytes += sequence.substr(0, 1 + below(static_cast<unsigned>(length)));
                break;
            }
            case 3:
                bytes += "\xef\xbb\xbf";
                break;
            default: {
                // Mostly valid: a value of the range its length holds, now and then one below.
                const int length = 2 + static_cast<int>(below(3));
                // The first value too big for the length, or past U+10FFFF for four bytes. There
                // is no lower limit, so 0x41 in two bytes gives the overlong c1 81.
                const char32_t limit = length == 2 ? 0x800 : length == 3 ? 0x10000 : 0x110000;
                bytes += encodeLoosely(below(limit), length);
                break;
            }
            }
        }
        QString failure;
        QVERIFY2(decodesAsQt(bytes, &failure), qPrintable(failure));
        // Empty and pure ASCII strings are not counted. The bounds below are 10% and 90% of all
        // the strings.
        utf8 += encodingOf(bytes) == ByteEncoding::Utf8 ? 1 : 0;
    }
    // Both decodings were tried often.
    QVERIFY2(utf8 > 20000 && utf8 < 180000, qPrintable(QString::number(utf8)));
}

void TestTextCodec::encodesTrickyTextAsQt_data() {
    QTest::addColumn<std::u16string>("text");
    QTest::newRow("empty") << std::u16string();
    QTest::newRow("every length") << std::u16string(u"a\u00e9\u20ac\U0001F600\U0010FFFF");
    QTest::newRow("NUL") << std::u16string(u"a\0b", 3);
    QTest::newRow("edges of each length") << std::u16string(u"\u007f\u0080\u07ff\u0800\uffff");
    QTest::newRow("byte order mark and U+FFFE") << std::u16string(u"\ufeff\ufffe");
    QTest::newRow("lone high surrogate") << std::u16string{u'a', 0xD800, u'b'};
    QTest::newRow("lone low surrogate") << std::u16string{u'a', 0xDC00, u'b'};
    QTest::newRow("high surrogate at the end") << std::u16string{u'a', 0xDBFF};
    // Only the second high surrogate has a partner: d801 dc00 is U+10400, and d800 before it stays
    // alone.
    QTest::newRow("two high surrogates, then a low") << std::u16string{0xD800, 0xD801, 0xDC00};
    QTest::newRow("low before high") << std::u16string{0xDC00, 0xD800};
}

void TestTextCodec::encodesTrickyTextAsQt() {
    QFETCH(std::u16string, text);
    QString failure;
    QVERIFY2(encodesAsQt(text, &failure), qPrintable(failure));
}

void TestTextCodec::encodesRandomTextAsQt() {
    std::mt19937 random(20240612);
    const auto below = [&random](unsigned n) {
        return std::uniform_int_distribution<unsigned>(0, n - 1)(random);
    };
    for (int i = 0; i < 200000; ++i) {
        std::u16string text;
        const unsigned length = below(8);
        for (unsigned k = 0; k < length; ++k) {
            // The default takes two of the five values and draws from all 16-bit units, so it can
            // yield a surrogate too.
            switch (below(5)) {
            case 0:
                text += static_cast<char16_t>(below(0x100));
                break;
            case 1:
                text += static_cast<char16_t>(0xD800 + below(0x800)); // either half of a pair
                break;
            case 2:
                // Two statements, so that the high half is surely drawn and added before the low
                // one and the two make a valid pair.
                text += static_cast<char16_t>(0xD800 + below(0x400));
                text += static_cast<char16_t>(0xDC00 + below(0x400));
                break;
            default:
                text += static_cast<char16_t>(below(0x10000));
                break;
            }
        }
        QString failure;
        QVERIFY2(encodesAsQt(text, &failure), qPrintable(failure));
    }
}

// A typed line goes into the list and back out unit for unit, whatever it starts with.
void TestTextCodec::textCrossesToQtUnitForUnit() {
    // The first two start with what could be read as a byte order mark in either byte order;
    // QString::fromUtf16(), for one, checks for such a mark.
    for (const std::u16string& text : {std::u16string(u"\ufeffTea"), std::u16string(u"\ufffeTea"),
                                       std::u16string{0xDC00, u'x'}, std::u16string()}) {
        const QString crossed = toQString(text);
        // Has to come before std::equal(), which reads as many units from crossed as text has.
        QCOMPARE(crossed.size(), qsizetype(text.size()));
        QVERIFY(std::equal(text.begin(), text.end(), crossed.begin(),
                           [](char16_t unit, QChar c) { return unit == c.unicode(); }));
        QVERIFY(toUtf16(crossed) == text);
    }
}

// Creates no application object, so the tests here cannot use widgets or an event loop.
QTEST_APPLESS_MAIN(TestTextCodec)
#include "tst_text_codec.moc"
