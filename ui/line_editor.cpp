#include "ui/line_editor.h"

#include "ui/text_codec.h"

namespace vimtally {

LineEditor::LineEditor(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] { edited_ = true; });
}

void LineEditor::setTextLines(TextLines lines) {
    QString text;
    bool cut = false;
    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        std::string_view line = lines.lines[i];
        if (line.size() > maxLineBytes) {
            line = line.substr(0, maxLineBytes);
            cut = true;
        }
        text += displayText(line);
        if (i + 1 < lines.lines.size() || lines.endsWithBreak)
            text += QLatin1Char('\n');
    }
    loaded_ = std::move(lines);
    setPlainText(text);
    setReadOnly(cut);
    setToolTip(cut ? tr("A line here is too long to edit; it is kept as it was.") : QString());
    edited_ = false;
}

TextLines LineEditor::textLines() const {
    if (!edited_)
        return loaded_;
    TextLines typed;
    const QString text = toPlainText();
    if (text.isEmpty())
        return typed;
    QStringList lines = text.split(QLatin1Char('\n'));
    typed.endsWithBreak = text.endsWith(QLatin1Char('\n'));
    if (typed.endsWithBreak)
        lines.removeLast();
    typed.lines.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines)
        typed.lines.push_back(storedBytes(line));
    return typed;
}

} // namespace vimtally
