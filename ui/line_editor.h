#pragma once

#include "record/text_lines.h"

#include <QPlainTextEdit>

namespace vimtally {

// A memo of text lines held as bytes. Lines nobody edits are given back byte for byte; once the
// user edits, the typed text is taken, untouched lines with their own bytes (typed_lines.h). The
// lines are put into the document when the editor is first shown, so that lists on a page nobody
// opens cost no text layout.
class LineEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    // Lines longer than this are beyond what the editor holds: they are shown cut, and the
    // editor turns read-only so that the stored bytes go back unchanged.
    static constexpr std::size_t maxLineBytes = maxShownLineBytes;

    explicit LineEditor(QWidget* parent = nullptr);

    void setTextLines(TextLines lines);
    TextLines textLines() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillDocument();

    TextLines loaded_;
    bool edited_ = false;
    bool documentPending_ = false;
};

} // namespace vimtally
