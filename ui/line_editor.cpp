#include "ui/line_editor.h"

#include "ui/text_codec.h"
#include "ui/typed_lines.h"

#include <QTextDocument>
#include <algorithm>

namespace vimtally {

LineEditor::LineEditor(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        edited_ = true;
        documentPending_ = false; // the new text stands
    });
}

void LineEditor::setTextLines(TextLines lines) {
    loaded_ = std::move(lines);
    const bool cut =
        std::any_of(loaded_.lines.begin(), loaded_.lines.end(),
                    [](const std::string& line) { return line.size() > maxLineBytes; });
    setReadOnly(cut);
    setToolTip(cut ? tr("A line here is too long to edit; it is kept as it was.") : QString());
    documentPending_ = true;
    if (isVisible())
        fillDocument();
    edited_ = false;
}

void LineEditor::showEvent(QShowEvent* event) {
    if (documentPending_)
        fillDocument();
    QPlainTextEdit::showEvent(event);
}

void LineEditor::fillDocument() {
    QString text;
    for (std::size_t i = 0; i < loaded_.lines.size(); ++i) {
        text += displayText(std::string_view(loaded_.lines[i]).substr(0, maxLineBytes));
        if (i + 1 < loaded_.lines.size() || loaded_.endsWithBreak)
            text += QLatin1Char('\n');
    }
    const bool edited = edited_;
    setPlainText(text);
    edited_ = edited; // showing the lines is no edit
    documentPending_ = false;
}

TextLines LineEditor::textLines() const {
    if (!edited_)
        return loaded_;
    // The raw text keeps no-break spaces, which toPlainText() turns into plain spaces.
    return typedLineBytes(loaded_, document()->toRawText());
}

} // namespace vimtally
