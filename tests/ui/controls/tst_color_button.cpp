/*
 * Exercises ColorButton as a user meets it: what it paints, and how it answers mouse, keyboard and
 * accelerator. The painting tests grab the button into an image and look for exact colours at
 * known pixels, so they choose a face and text colour that the shades cannot be mistaken for. The
 * input tests mostly use a small window where a line edit starts with the focus, because several
 * rules concern who holds the focus before and after a click. Those that depend on focus wait for
 * the window to become active before sending input.
 */
#include "ui/controls/color_button.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using vimtally::ColorButton;

namespace {

// With this face the shades are (192, 64, 64) and (64, 0, 0), neither equal to the yellow used for
// text, so one exact match tells bevel, face and caption apart.
const QColor maroon(128, 0, 0);
const QColor yellow(255, 255, 0);

// A window with a line edit holding the focus and a button beside it, as the sheets and
// the arm buttons stand.
struct FocusedWindow {
    QWidget window;
    // The window owns both children and deletes them. It is declared first because these
    // initializers already take its address.
    QLineEdit* edit = new QLineEdit(&window);
    ColorButton* button = new ColorButton(&window);

    FocusedWindow() {
        button->setText(QStringLiteral("&Calculate"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        window.show();
        // hasFocus becomes true only once the window is active, so tests that rely on this wait
        // for activation first.
        edit->setFocus();
    }
};

// QRect's right and bottom are the last pixels inside the area, hence the inclusive loops. The
// match is exact, so a blended edge pixel does not count; tests that search for caption ink
// therefore turn antialiasing off.
bool hasColorIn(const QImage& image, const QRect& area, const QColor& color) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

} // namespace

class TestColorButton : public QObject {
    Q_OBJECT

private slots:
    void shadesFollowFace_data();
    void shadesFollowFace();
    void bevelSwapsWhenHeldDown();
    void checkedLooksHeldDown();
    void focusRectOnlyWhenFocusedAndEnabled();
    void disabledCaptionIsEmbossed();
    void longCaptionWrapsInsideBevel();
    void sizeHintFollowsFont();

    void otherMouseButtonsHoldButDoNotClick_data();
    void otherMouseButtonsHoldButDoNotClick();
    void mousePressLeavesFocus();
    void disabledButtonTakesNoInput();
    void keysClickOnRelease_data();
    void keysClickOnRelease();

    void accelerator();
    void acceleratorFromHiddenPage();
};

// Each shade is the face with 64 added to or taken from every channel, held within 0 to 255. For
// the mixed row, 10, 200, 100 gives 74, 264 cut to 255, 164 for light and -54 raised to 0, 136, 36
// for dark.
void TestColorButton::shadesFollowFace_data() {
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("dark");
    QTest::newRow("maroon") << maroon << QColor(192, 64, 64) << QColor(64, 0, 0);
    QTest::newRow("white clamps") << QColor(Qt::white) << QColor(Qt::white)
                                  << QColor(191, 191, 191);
    QTest::newRow("black clamps") << QColor(Qt::black) << QColor(64, 64, 64) << QColor(Qt::black);
    QTest::newRow("light colour") << QColor(219, 226, 166) << QColor(255, 255, 230)
                                  << QColor(155, 162, 102);
    QTest::newRow("mixed") << QColor(10, 200, 100) << QColor(74, 255, 164) << QColor(0, 136, 36);
}

void TestColorButton::shadesFollowFace() {
    QFETCH(QColor, face);
    QFETCH(QColor, light);
    QFETCH(QColor, dark);
    ColorButton button;
    QSignalSpy changed(&button, &ColorButton::faceColorChanged);
    button.setFaceColor(face);
    QCOMPARE(button.faceColor(), face);
    QCOMPARE(button.lightShade(), light);
    QCOMPARE(button.darkShade(), dark);
    // Setting the same colour again must stay silent, so the count below remains at one.
    button.setFaceColor(face);
    QCOMPARE(changed.count(), 1);
}

void TestColorButton::bevelSwapsWhenHeldDown() {
    ColorButton button;
    button.resize(100, 40);
    button.setFaceColor(maroon);
    const QColor light = button.lightShade();
    const QColor dark = button.darkShade();

    // A point on the bevel, with the side it lies on. The top and left edges share one shade and
    // the bottom and right edges the other.
    struct Probe {
        QPoint point;
        bool topOrLeft;
    };
    // Edge midpoints on the outermost and innermost bevel rings.
    const Probe probes[] = {{{50, 0}, true},   {{50, 3}, true},   {{0, 20}, true},
                            {{3, 20}, true},   {{50, 39}, false}, {{50, 36}, false},
                            {{99, 20}, false}, {{96, 20}, false}};

    for (const bool down : {false, true}) {
        button.setDown(down);
        const QImage image = button.grab().toImage();
        for (const Probe& probe : probes) {
            // The inequality works as an exclusive or. A top edge is light when up (true != false)
            // and dark when held down (true != true); a bottom edge is the reverse.
            const QColor expected = probe.topOrLeft != down ? light : dark;
            QCOMPARE(image.pixelColor(probe.point), expected);
        }
        // The bevel takes pixels 0 to 3, so the face starts at 4 and, on a width of 100, ends at
        // 95. It keeps its colour in both states.
        QCOMPARE(image.pixelColor(50, 4), maroon);
        QCOMPARE(image.pixelColor(4, 20), maroon);
        QCOMPARE(image.pixelColor(95, 20), maroon);
    }
}

// An arm button shows its armed state pressed in, and is drawn as a plain button when not.
void TestColorButton::checkedLooksHeldDown() {
    // Both buttons get the same size, colours and caption, so whole images can be compared and any
    // difference comes from the checkable state.
    auto make = [](bool checkable) {
        auto* button = new ColorButton;
        button->resize(200, 33);
        button->setFaceColor(maroon);
        button->setTextColor(yellow);
        button->setText(QStringLiteral("Click Each Time to Select"));
        button->setCheckable(checkable);
        return std::unique_ptr<ColorButton>(button);
    };
    const auto plain = make(false);
    const auto arm = make(true);
    const QImage up = plain->grab().toImage();
    plain->setDown(true);
    const QImage down = plain->grab().toImage();

    QCOMPARE(arm->grab().toImage(), up);
    arm->setChecked(true);
    QCOMPARE(arm->grab().toImage(), down);
    // Guards the comparisons above: if both states looked alike, they would pass without proving
    // anything.
    QVERIFY(down != up);
    arm->setChecked(false);
    QCOMPARE(arm->grab().toImage(), up);
}

void TestColorButton::focusRectOnlyWhenFocusedAndEnabled() {
    FocusedWindow fixture;
    ColorButton* button = fixture.button;
    // The focus rectangle uses the text colour, so a caption could put yellow pixels of its own in
    // the probed row.
    button->setText(QString());
    button->setFaceColor(maroon);
    button->setTextColor(yellow);
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));

    // The focus rectangle runs one pixel inside the bevel.
    const int inset = button->bevelSize() + 1;
    // With a bevel of 4 the inset is 5: the row starts at x = 5 and is 10 pixels narrower than the
    // button. One row is enough to find the rectangle's top side.
    const QRect topRow(inset, inset, button->width() - 2 * inset, 1);

    // The line edit still has the focus here, so nothing may be drawn.
    QVERIFY(!hasColorIn(button->grab().toImage(), topRow, yellow));
    button->setFocus();
    QVERIFY(button->hasFocus());
    QVERIFY(hasColorIn(button->grab().toImage(), topRow, yellow));
    button->setEnabled(false);
    QVERIFY(!hasColorIn(button->grab().toImage(), topRow, yellow));
}

// A disabled caption is drawn in the light and dark shades instead of the text colour, giving an
// engraved look.
void TestColorButton::disabledCaptionIsEmbossed() {
    ColorButton button;
    button.setText(QStringLiteral("MMMM"));
    QFont font = button.font();
    font.setPixelSize(24);
    font.setBold(true);
    // Without this, blended glyph edges could leave few pixels of the exact colours searched for.
    font.setStyleStrategy(QFont::NoAntialias);
    button.setFont(font);
    button.resize(200, 50);
    button.setFaceColor(maroon);
    button.setTextColor(yellow);
    // Leaves out the bevel, which is painted in the same two shades and would satisfy the searches
    // without any caption.
    const QRect caption = QRect(0, 0, 200, 50).adjusted(6, 6, -6, -6);

    QImage image = button.grab().toImage();
    QVERIFY(hasColorIn(image, caption, yellow));
    // The dark shade must be absent while the button is enabled, so finding it later can only come
    // from the disabled caption.
    QVERIFY(!hasColorIn(image, caption, button.darkShade()));

    button.setEnabled(false);
    image = button.grab().toImage();
    QVERIFY(!hasColorIn(image, caption, yellow));
    QVERIFY(hasColorIn(image, caption, button.lightShade()));
    QVERIFY(hasColorIn(image, caption, button.darkShade()));
}

void TestColorButton::longCaptionWrapsInsideBevel() {
    ColorButton button;
    button.setText(QStringLiteral("Click Each Time to Select"));
    QFont font = button.font();
    font.setPixelSize(16);
    font.setStyleStrategy(QFont::NoAntialias);
    button.setFont(font);
    button.resize(120, 120);
    button.setFaceColor(maroon);
    button.setTextColor(yellow);
    const QImage image = button.grab().toImage();

    // The scan records the first and last image rows with caption ink; -1 means none was found,
    // which the check after the loop rejects.
    int firstRow = -1;
    int lastRow = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (hasColorIn(image, QRect(0, y, image.width(), 1), yellow)) {
            firstRow = firstRow < 0 ? y : firstRow;
            lastRow = y;
        }
    }
    QVERIFY(firstRow >= 0);
    // Wrapped onto several lines, all within the caption area (bevel 4 plus 2 each side).
    QVERIFY(lastRow - firstRow > 2 * button.fontMetrics().height());
    const QRect outsideLeft(0, 0, 6, 120);
    // Columns 114 to 119, mirroring 0 to 5 on the left.
    const QRect outsideRight(114, 0, 6, 120);
    QVERIFY(!hasColorIn(image, outsideLeft, yellow));
    QVERIFY(!hasColorIn(image, outsideRight, yellow));
}

// The hint must be worked out afresh from the current font and caption. A value kept from the
// first call would fail both comparisons, and the longer caption checks the width again at an
// unchanged font.
void TestColorButton::sizeHintFollowsFont() {
    ColorButton button;
    button.setText(QStringLiteral("Delete"));
    QFont font = button.font();
    font.setPixelSize(12);
    button.setFont(font);
    const QSize small = button.sizeHint();
    font.setPixelSize(30);
    button.setFont(font);
    const QSize large = button.sizeHint();
    QVERIFY(large.width() > small.width());
    QVERIFY(large.height() > small.height());
    button.setText(QStringLiteral("Delete Choices"));
    QVERIFY(button.sizeHint().width() > large.width());
}

// Any of these mouse buttons presses the control in and lets it out again, but only the left one
// counts as a click.
void TestColorButton::otherMouseButtonsHoldButDoNotClick_data() {
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left") << Qt::LeftButton << 1;
    QTest::newRow("right") << Qt::RightButton << 0;
    QTest::newRow("middle") << Qt::MiddleButton << 0;
}

void TestColorButton::otherMouseButtonsHoldButDoNotClick() {
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(int, clicks);
    FocusedWindow fixture;
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    ColorButton* button = fixture.button;
    QSignalSpy clicked(button, &ColorButton::clicked);

    QTest::mousePress(button, mouseButton);
    QVERIFY(button->isDown());
    QTest::mouseRelease(button, mouseButton);
    QVERIFY(!button->isDown());
    QCOMPARE(clicked.count(), clicks);
}

// Clicking must not pull the focus out of a field being edited, yet Tab must still reach the
// button, so the focus policy has to accept the keyboard and refuse the mouse.
void TestColorButton::mousePressLeavesFocus() {
    FocusedWindow fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    QSignalSpy clicked(fixture.button, &ColorButton::clicked);
    QVERIFY(fixture.edit->hasFocus());

    QTest::mouseClick(fixture.button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(fixture.edit->hasFocus());

    // Still a keyboard stop.
    QTest::keyClick(fixture.edit, Qt::Key_Tab);
    QVERIFY(fixture.button->hasFocus());
}

void TestColorButton::disabledButtonTakesNoInput() {
    FocusedWindow fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    ColorButton* button = fixture.button;
    // Focus is given before disabling because a disabled widget does not accept it.
    button->setFocus();
    button->setEnabled(false);
    QSignalSpy clicked(button, &ColorButton::clicked);

    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mousePress(button, Qt::RightButton);
    // Checked between press and release, as the release would hide a button that had wrongly gone
    // down.
    QVERIFY(!button->isDown());
    QTest::mouseRelease(button, Qt::RightButton);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicked.count(), 0);
}

// Space shows the button held down while pressed; Return and Enter do not. All three click on
// release, not on press.
void TestColorButton::keysClickOnRelease_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("heldWhilePressed");
    QTest::newRow("space") << Qt::Key_Space << true;
    QTest::newRow("return") << Qt::Key_Return << false;
    QTest::newRow("keypad enter") << Qt::Key_Enter << false;
}

void TestColorButton::keysClickOnRelease() {
    QFETCH(Qt::Key, key);
    QFETCH(bool, heldWhilePressed);
    FocusedWindow fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    ColorButton* button = fixture.button;
    button->setFocus();
    QSignalSpy clicked(button, &ColorButton::clicked);

    QTest::keyPress(button, key);
    QCOMPARE(button->isDown(), heldWhilePressed);
    // A click on the press would show here, before the key is let go.
    QCOMPARE(clicked.count(), 0);
    QTest::keyRelease(button, key);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!button->isDown());

    // A release whose press went elsewhere does not click.
    QTest::keyRelease(button, key);
    QCOMPARE(clicked.count(), 1);
}

void TestColorButton::accelerator() {
    FocusedWindow fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    ColorButton* button = fixture.button;
    // The ampersand in "&Calculate" marks the C, which makes the accelerator Alt+C.
    QCOMPARE(button->shortcut(), QKeySequence(Qt::ALT | Qt::Key_C));
    QSignalSpy pressed(button, &ColorButton::pressed);
    QSignalSpy clicked(button, &ColorButton::clicked);

    button->setEnabled(false);
    QTest::keyClick(fixture.edit, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(pressed.count(), 0);

    button->setEnabled(true);
    QTest::keyClick(fixture.edit, Qt::Key_C, Qt::AltModifier);
    // QTRY_COMPARE keeps the event loop running while it waits, so a click that follows the key
    // press after a delay is still counted.
    QTRY_COMPARE(clicked.count(), 1);
    QVERIFY(fixture.edit->hasFocus());

    ColorButton plain;
    plain.setText(QStringLiteral("Delete"));
    // A caption without an ampersand gets no accelerator at all.
    QVERIFY(plain.shortcut().isEmpty());
    ColorButton doubled;
    // A doubled ampersand stands for the character itself, so only the single one before P marks a
    // key.
    doubled.setText(QStringLiteral("Salt && &Pepper"));
    QCOMPARE(doubled.shortcut(), QKeySequence(Qt::ALT | Qt::Key_P));
}

// Qt does not deliver an ordinary shortcut to a widget that is not visible, so the button needs
// another route while its tab is hidden. The test follows one button through hidden and disabled,
// hidden and enabled, visible, and hidden with a new caption.
void TestColorButton::acceleratorFromHiddenPage() {
    QTabWidget tabs;
    auto* mainPage = new QWidget;
    auto* button = new ColorButton(mainPage);
    button->setText(QStringLiteral("&Calculate"));
    button->setGeometry(10, 10, 120, 33);
    auto* sheetPage = new QWidget;
    auto* edit = new QLineEdit(sheetPage);
    tabs.addTab(mainPage, QStringLiteral("Main"));
    tabs.addTab(sheetPage, QStringLiteral("Sheet"));
    // Switching to the second tab hides the page that holds the button.
    tabs.setCurrentIndex(1);
    tabs.show();
    edit->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&tabs));
    QVERIFY(!button->isVisible());
    QSignalSpy clicked(button, &ColorButton::clicked);

    // Being reachable from a hidden page must not bypass the disabled state.
    button->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(clicked.count(), 0);

    button->setEnabled(true);
    QTest::keyClick(edit, Qt::Key_C, Qt::AltModifier);
    // Compared at once, without waiting: on a hidden page the click has to be complete when the
    // key event returns.
    QCOMPARE(clicked.count(), 1);

    // Back on its own page the key must not become ambiguous.
    tabs.setCurrentIndex(0);
    QVERIFY(button->isVisible());
    // Sent to the tab widget because the line edit is now on the hidden page.
    QTest::keyClick(&tabs, Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(clicked.count(), 2);

    // A new caption moves the accelerator, on a hidden page too.
    tabs.setCurrentIndex(1);
    button->setText(QStringLiteral("&Total"));
    QTest::keyClick(edit, Qt::Key_C, Qt::AltModifier);
    // The old key must be released when the caption changes: Alt+C leaves the count at 2, and
    // Alt+T then raises it to 3.
    QCOMPARE(clicked.count(), 2);
    QTest::keyClick(edit, Qt::Key_T, Qt::AltModifier);
    QCOMPARE(clicked.count(), 3);
}

QTEST_MAIN(TestColorButton)
#include "tst_color_button.moc"
