/*
 * Carries the window from start to close. FormCreate reads the data files into the sheets, editors
 * and weekly list, noting each in loaded_, and then sets colours and positions. The first show
 * centres the window on its screen and fixes the sheets' row count, and each resize lays out the
 * tabber, status strip and Main page again. FormDestroy writes the data back, asking loaded_
 * before each file, so the marks set at the start decide what may be overwritten at the end.
 */
#include "app/clock.h"
#include "app/error_box.h"
#include "app/window_style.h"
#include "app/line_sorter.h"
#include "app/main_window.h"
#include "record/integer_text.h"
#include "record/score.h"
#include "record/sheet_rules.h"
#include "storage/file_io.h"
#include "storage/grid_file.h"
#include "ui/controls/bevel_frame.h"
#include "ui/controls/color_button.h"
#include "ui/controls/outlined_label.h"
#include "ui/controls/picture.h"
#include "ui/controls/rect_shape.h"
#include "ui/help/hot_label.h"
#include "ui/help/scrolling_credits.h"
#include "ui/line_editor.h"
#include "ui/pages/design.h"
#include "ui/sheet/sheet_widget.h"
#include "ui/status/clickable_label.h"
#include "ui/status/status_bar.h"
#include "ui/weekly_totals_model.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>

namespace vimtally {

namespace {

std::chrono::local_seconds localSeconds(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    const std::chrono::local_days day{std::chrono::year(date.year()) /
                                      static_cast<unsigned>(date.month()) /
                                      static_cast<unsigned>(date.day())};
    // Integer division drops the part of a second: 00:01:30.900 is 90900 ms and gives 90 s after
    // midnight.
    return day + std::chrono::seconds(clock.msecsSinceStartOfDay() / 1000);
}

// Works on a copy of the control's own palette, so its other colour roles stay as they were. Base
// is the role text editors fill their background with.
void setBackground(QWidget* control, const QColor& colour) {
    QPalette colours = control->palette();
    colours.setColor(QPalette::Base, colour);
    control->setPalette(colours);
}

} // namespace

void TForm1::FormCreate() {
    fields_.dayNames = dayNames;
    fields_.startTime = localSeconds(clock_.now());
    status_.statcap->setText(
        QStringLiteral("Calculate/Delete Buttons are Available at end of Week"));
    status_.statcap->adjustSize();
    status_.SHOWDAY->setText(QString::fromLatin1(
        fields_.dayNames[static_cast<std::size_t>(dayNumber(fields_.startTime))]));
    // Decided once, from the day the window was opened; it does not follow midnight. The
    // comparison needs dayNames to spell the day exactly like this. On other days a double click
    // on SHOWDAY enables the button.
    if (status_.SHOWDAY->text() == QLatin1String("Sunday"))
        main_.totalise->setEnabled(true);

    // Each file is marked straight after its own read. If a read throws, neither that file nor the
    // ones after it get marked, so the order of these calls decides what counts as loaded.
    loadGrid(indulgeSheet_, "indsave.txt");
    loaded_.markLoaded(DataFile::IndulgeSheet);
    loadGrid(healthSheet_, "hfood.txt");
    loaded_.markLoaded(DataFile::HealthSheet);
    loadGrid(exerciseSheet_, "EXEsave.txt");
    loaded_.markLoaded(DataFile::ExerciseSheet);

    configure_.Memexercise->setTextLines(readTextLines("mem3.txt"));
    loaded_.markLoaded(DataFile::ExerciseItems);

    configure_.cfigmemo->setTextLines(readTextLines("tot.cfg"));
    const TextLines totalLines = configure_.cfigmemo->textLines();
    // Only the first line is the total. The editor keeps the whole text, so that FormDestroy can
    // write any further lines back.
    fields_.runningTotal = readInteger(totalLines.lines.empty() ? "" : totalLines.lines.front());
    loaded_.markLoaded(DataFile::RunningTotal);
    showRunningTotal();
    // 999999 puts the label at x = 970, 1000000 at 961, leaving a longer number more room to the
    // left.
    configure_.runcap->move(fields_.runningTotal < 1000000 ? 970 : 961, configure_.runcap->y());

    sortAndTitle(configure_.Memexercise, exerciseSheet_);
    configure_.Memhealth->setTextLines(readTextLines("mem1.txt"));
    loaded_.markLoaded(DataFile::HealthItems);
    sortAndTitle(configure_.Memhealth, healthSheet_);
    configure_.Memindulge->setTextLines(readTextLines("mem2.txt"));
    loaded_.markLoaded(DataFile::IndulgeItems);
    sortAndTitle(configure_.Memindulge, indulgeSheet_);

    keeperList_ = readTextLines("cfig.vtz").lines;
    // The list was replaced as a whole behind the model's back, so the model must be told before
    // the view uses it again.
    keeperModel_->listReset();
    loaded_.markLoaded(DataFile::WeeklyTotals);

    main_.Gcap->setText(QString::fromStdString(scoreText(fields_.weekScore)));
    windowStyle()->setHintPause(10);
    QCoreApplication::setApplicationName(QStringLiteral("Vimtally"));
    parkSelection(healthSheet_, healthyFood);
    parkSelection(indulgeSheet_, indulgences);
    parkSelection(exerciseSheet_, exercises);
    // TabberChange would set this title, but its signal is blocked below. The Main page's hint was
    // set at the top for the same reason.
    setWindowTitle(QStringLiteral("Vimtally <Main Screen>"));
    {
        // Selecting the Main page here is the program's own choice, not a page change.
        const QSignalBlocker quiet(Tabber);
        Tabber->setCurrentWidget(TabSheet1);
    }
    styleWindow();
    CentreMain();
    fields_.healthArmed = false;
    fields_.indulgeArmed = false;
    fields_.exerArmed = false;
    // Has to follow CentreMain, since the pictures take their places from the centred frame.
    placePictures();
}

// Editor and sheet get the same sorted list, so line and row title keep the same order. The
// editor's copy must be made first, because the last line moves the strings away.
void TForm1::sortAndTitle(LineEditor* editor, Sheet& sheet) {
    std::vector<std::string> sorted = sortItemLines(editor->textLines().lines);
    const bool anyLine = !sorted.empty();
    editor->setTextLines({sorted, anyLine});
    sheet.setRowTitles(std::move(sorted));
}

void TForm1::styleWindow() {
    using design::lightColour;
    for (OutlinedLabel* label : {main_.title, configure_.title2, configure_.title3})
        label->setFontColor(lightColour);
    for (RectShape* shape :
         {main_.sh1, healthPage_.background, indulgePage_.background, configure_.sh4, help_.sh5,
          exercisePage_.background, configure_.Shape6, help_.spdshape})
        shape->setFillColor(lightColour);
    for (QWidget* memo : std::initializer_list<QWidget*>{
             configure_.Memhealth, configure_.Memindulge, healthPage_.instructions,
             indulgePage_.instructions, exercisePage_.instructions, configure_.Memexercise})
        setBackground(memo, lightColour);
    help_.helper->setBackgroundColor(lightColour);
    for (SheetWidget* grid : {Health, indulge, exergrid})
        grid->setCellColor(lightColour);
    for (SheetWidget* grid : {Health, indulge, exergrid})
        grid->setTitleColor(design::titleColour);
    main_.surround->setColor(lightColour);
    main_.totalise->setFaceColor(lightColour);
    // Reads the colour back from the grid, so it must stay below the loop that sets the cell
    // colour.
    status_.stat->setColor(Health->cellColor());
    main_.erase1->setFaceColor(Health->cellColor());
    for (SheetWidget* grid : {Health, indulge, exergrid})
        grid->setColWidth(0, 300);
    for (const SheetPage* page : {&healthPage_, &indulgePage_, &exercisePage_})
        page->armButton->resize(page->grid->width(), page->armButton->height());
}

// Centres by the width of the window with its frame and keeps the height on the page. Each half is
// rounded down: a frame 1001 wide and a control 300 wide give x = 500 - 150 = 350.
void TForm1::centre(QWidget* control) {
    const int outerWidth = frameGeometry().width();
    control->move(outerWidth / 2 - control->width() / 2, control->y());
}

void TForm1::CentreMain() {
    for (QWidget* control : std::initializer_list<QWidget*>{main_.title, main_.Gcap, main_.totalise,
                                                            main_.erase1, main_.surround})
        centre(control);
}

void TForm1::FormResize() {
    // A window lower than the strip would give a negative height; the tabber gets 0 instead.
    Tabber->resize(width(), std::max(0, height() - StatusStrip::height));
    status_.stat->setGeometry(0, height() - StatusStrip::height, width(), StatusStrip::height);

    for (QWidget* control :
         std::initializer_list<QWidget*>{main_.surround, main_.title, main_.Gcap, main_.totalise,
                                         main_.erase1, main_.PJHotLabel1})
        centre(control);
    placePictures();
}

// The pictures stand 20 px either side of the frame.
void TForm1::placePictures() {
    // With the frame at x = 300 and 400 wide, a first picture 150 wide goes to 300 - 150 - 20 =
    // 130 and the second to 300 + 400 + 20 = 720.
    main_.Image1->move(main_.surround->x() - main_.Image1->width() - 20, main_.Image1->y());
    main_.Image2->move(main_.surround->x() + main_.surround->width() + 20, main_.Image2->y());
}

void TForm1::FormShow() {
    for (Sheet* sheet : {&healthSheet_, &indulgeSheet_, &exerciseSheet_})
        sheet->setRowCount(101);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising. Skipping
    // them and later shows leaves the window where the user put it.
    if (shownBefore_ || event->spontaneous())
        return;
    shownBefore_ = true;
    // Shifts the window by the distance between the two centres: screen centre 960,540, frame
    // centre 400,300 and position 10,20 give 570,260.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    guarded([this] { FormShow(); });
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    guarded([this] { FormResize(); });
}

// Runs from the destructor's body, while the editors still exist and can be read. An exception
// from one write skips the writes below it.
void TForm1::FormDestroy() {
    TextLines totalLines = configure_.cfigmemo->textLines();
    if (totalLines.lines.empty())
        totalLines.lines.push_back(plainDecimal(fields_.runningTotal));
    else
        totalLines.lines.front() = plainDecimal(fields_.runningTotal);

    if (loaded_.mayWrite(DataFile::WeeklyTotals, "cfig.vtz"))
        writeListFile("cfig.vtz", keeperList_);
    if (loaded_.mayWrite(DataFile::HealthItems, "mem1.txt"))
        writeEditorFile("mem1.txt", configure_.Memhealth->textLines());
    if (loaded_.mayWrite(DataFile::IndulgeItems, "mem2.txt"))
        writeEditorFile("mem2.txt", configure_.Memindulge->textLines());
    if (loaded_.mayWrite(DataFile::ExerciseItems, "mem3.txt"))
        writeEditorFile("mem3.txt", configure_.Memexercise->textLines());
    if (loaded_.mayWrite(DataFile::RunningTotal, "tot.cfg"))
        writeEditorFile("tot.cfg", totalLines);
    if (loaded_.mayWrite(DataFile::HealthSheet, "Hfood.txt"))
        saveGrid(healthSheet_, "Hfood.txt");
    if (loaded_.mayWrite(DataFile::IndulgeSheet, "indsave.txt"))
        saveGrid(indulgeSheet_, "indsave.txt");
    if (loaded_.mayWrite(DataFile::ExerciseSheet, "EXEsave.txt"))
        saveGrid(exerciseSheet_, "EXEsave.txt");
}

} // namespace vimtally
