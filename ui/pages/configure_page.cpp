#include "ui/pages/configure_page.h"

#include "ui/line_editor.h"
#include "ui/pages/design.h"
#include "ui/pages/page_parts.h"
#include "ui/whole_text_delegate.h"

#include <QListView>
#include <QMenu>

namespace vimtally {

namespace {

OutlinedLabel* totalLabel(QWidget* page, const QString& text, QRect box) {
    return outlinedLabel(page, text, box, design::font(QStringLiteral("Tahoma"), 35, true),
                         design::yellow, 3);
}

LineEditor* itemList(QWidget* page, int left) {
    auto* editor = new LineEditor(page);
    editor->setGeometry(left, 8, 241, 569);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return editor;
}

} // namespace

ConfigurePage::ConfigurePage(QWidget* page) {
    sh4 = pageBackground(page, design::fuchsia);
    Shape5 = filledBox(page, {944, 128, 210, 306}, design::black);
    Shape6 = filledBox(page, {936, 136, 209, 290}, design::white);

    runcap = totalLabel(page, QStringLiteral("000000"), {970, 309, 167, 52});
    title2 = totalLabel(page, QStringLiteral("Running"), {964, 189, 161, 52});
    title3 = totalLabel(page, QStringLiteral("  Total"), {968, 245, 161, 52});

    Memhealth = itemList(page, 8);
    Memindulge = itemList(page, 272);
    Memexercise = itemList(page, 536);
    cfigmemo = new LineEditor(page);
    cfigmemo->setGeometry(1168, 552, 241, 569);
    cfigmemo->hide();

    keeper = new QListView(page);
    keeper->setGeometry(792, 8, 113, 553);
    keeper->setFont(design::font(QStringLiteral("Arial Black"), 21));
    keeper->setUniformItemSizes(true);
    keeper->setSelectionMode(QAbstractItemView::SingleSelection);
    keeper->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keeper->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keeper->setItemDelegate(new WholeTextDelegate(keeper));
    QPalette colours = keeper->palette();
    colours.setColor(QPalette::Base, design::black);
    colours.setColor(QPalette::Text, design::yellow);
    keeper->setPalette(colours);

    pop = new QMenu(keeper);
    WeeklyListClear1 = pop->addAction(QStringLiteral("Weekly Totals List Clear"));
    keeper->setContextMenuPolicy(Qt::CustomContextMenu);

    QWidget::setTabOrder(Memhealth, Memindulge);
    QWidget::setTabOrder(Memindulge, Memexercise);
    QWidget::setTabOrder(Memexercise, keeper);
}

} // namespace vimtally
