/*
 * Builds the main window and wires it up. The constructor makes the tabbed pages, then lays out
 * the window, connects the handlers and last runs FormCreate, which can therefore count on
 * existing controls and live connections. Signals connected through handle, and the key presses
 * caught by the event filter, run under guarded, so a failing handler ends in the error box
 * instead of throwing into the event loop. The destructor gives the closing work to FormDestroy
 * under the same guard.
 */
#include "app/error_box.h"
#include "app/main_window.h"
#include "ui/controls/color_button.h"
#include "ui/help/adjustor.h"
#include "ui/help/hot_label.h"
#include "ui/pages/design.h"
#include "ui/pages/page_keys.h"
#include "ui/sheet/sheet_widget.h"
#include "ui/status/clickable_label.h"
#include "ui/weekly_totals_model.h"

#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

namespace vimtally {

namespace {

// The window's font is set before any control exists, so that no control first measures its
// text in the platform's default font (which would load a font the window never shows).
QTabWidget* tabberIn(QWidget* window) {
    window->setFont(design::windowFont());
    return new QTabWidget(window);
}

// addTab makes the page a child of the tabber, which frees it; callers must not delete it.
QWidget* addPage(QTabWidget* tabber, const QString& label) {
    auto* page = new QWidget;
    tabber->addTab(page, label);
    return page;
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order written here.
// Tabber must therefore be declared before the pages, the pages before the objects built on them,
// and healthPage_ and its like before the grid pointers taken from them.
TForm1::TForm1(const Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      clock_(clock), Tabber(tabberIn(this)), TabSheet1(addPage(Tabber, QStringLiteral("Main"))),
      TabSheet2(addPage(Tabber, QStringLiteral("Healthy Food"))),
      TabSheet3(addPage(Tabber, QStringLiteral("Indulgences"))),
      tabsheet6(addPage(Tabber, QStringLiteral("Exercises"))),
      TabSheet4(addPage(Tabber, QStringLiteral("Configure"))),
      TabSheet5(addPage(Tabber, QStringLiteral("Help"))), main_(TabSheet1),
      healthPage_(TabSheet2, healthSheet_, {6, design::yellow}),
      indulgePage_(TabSheet3, indulgeSheet_, {2, palette().color(QPalette::ToolTipBase)}),
      exercisePage_(tabsheet6, exerciseSheet_, {2, palette().color(QPalette::ToolTipBase)}),
      configure_(TabSheet4), help_(TabSheet5), status_(this), Health(healthPage_.grid),
      indulge(indulgePage_.grid), exergrid(exercisePage_.grid),
      keeperModel_(new WeeklyTotalsModel(keeperList_, this)), Timer1(new QTimer(this)) {
    buildWindow();
    connectHandlers();
    // Caught here because an exception leaving the constructor would mean no window and no
    // destructor call. After a failure the rest of FormCreate is skipped, and loaded_ holds just
    // the files read up to then.
    guarded([this] { FormCreate(); });
}

TForm1::~TForm1() {
    // A destructor is noexcept by default, so an exception let out here would end the program.
    guarded([this] { FormDestroy(); });
}

void TForm1::buildWindow() {
    setWindowTitle(QStringLiteral("Vimtally"));
    setAutoFillBackground(true);
    resize(clientSize);
    Tabber->setGeometry(0, 0, clientSize.width(), clientSize.height() - StatusStrip::height);
    addPageCycleKeys(Tabber);

    keeperModel_->setRowHeight(30);
    configure_.keeper->setModel(keeperModel_);
    // Without this filter keeperKeyDown would get no keys, as the list handles them itself.
    configure_.keeper->installEventFilter(this);
    Timer1->setInterval(1000);
    Timer1->start();
}

template <class Signal, class Sender, class Handler>
void TForm1::handle(Sender* sender, Signal signal, Handler handler) {
    // With this as the context object, Qt drops the connection when the window is destroyed. The
    // inner lambda may capture by reference because guarded runs it at once.
    connect(sender, signal, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
}

void TForm1::connectHandlers() {
    handle(healthPage_.armButton, &ColorButton::clicked, &TForm1::HbuttonClick);
    handle(indulgePage_.armButton, &ColorButton::clicked, &TForm1::indbuttonClick);
    handle(exercisePage_.armButton, &ColorButton::clicked, &TForm1::exerbuttonClick);
    healthSheet_.setSelectCellHandler(
        [this](CellPos cell, bool& canSelect) { HealthSelectCell(cell, canSelect); });
    indulgeSheet_.setSelectCellHandler(
        [this](CellPos cell, bool& canSelect) { indulgeSelectCell(cell, canSelect); });
    exerciseSheet_.setSelectCellHandler(
        [this](CellPos cell, bool& canSelect) { exergridSelectCell(cell, canSelect); });
    handle(Health, &SheetWidget::clicked, &TForm1::HealthClick);
    handle(indulge, &SheetWidget::clicked, &TForm1::indulgeClick);
    handle(exergrid, &SheetWidget::clicked, &TForm1::exergridClick);
    connect(Health, &SheetWidget::mouseReleased, this, [this] { HealthMouseUp(); });
    connect(indulge, &SheetWidget::mouseReleased, this, [this] { indulgeMouseUp(); });
    connect(exergrid, &SheetWidget::mouseReleased, this, [this] { exergridMouseUp(); });

    handle(main_.totalise, &ColorButton::clicked, &TForm1::totaliseClick);
    handle(main_.erase1, &ColorButton::clicked, &TForm1::erase1Click);
    handle(status_.SHOWDAY, &ClickableLabel::doubleClicked, &TForm1::SHOWDAYDblClick);
    handle(configure_.WeeklyListClear1, &QAction::triggered, &TForm1::WeeklyListClear1Click);
    connect(configure_.keeper, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // The position comes in the viewport's coordinates, so the viewport has to translate it
        // for the menu to open at the pointer.
        configure_.pop->popup(configure_.keeper->viewport()->mapToGlobal(at));
    });

    handle(Timer1, &QTimer::timeout, &TForm1::Timer1Timer);
    handle(Tabber, &QTabWidget::currentChanged, &TForm1::TabberChange);
    connect(help_.twist, &Adjustor::adjusted, this,
            [this](int position) { guarded([&] { twistAdjust(position); }); });
    connect(main_.PJHotLabel1, &HotLabel::failed, this,
            [](const QString& message) { showErrorBox(message.toStdString()); });

    main_.PJHotLabel1->setValidating(true);

    // The adjustor accepts its designed position while the window is built, like any other.
    help_.twist->requestPosition(10);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == configure_.keeper && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        guarded([&] { keeperKeyDown(key->key(), key->modifiers()); });
        // Delete is swallowed even when its handler failed; other keys go on to the list, so
        // moving through it by keyboard still works.
        return key->key() == Qt::Key_Delete;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vimtally
