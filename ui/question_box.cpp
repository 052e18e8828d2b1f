/*
 * Puts a yes/no question in a modal box and waits for the answer, unless a handler is set, which
 * then answers without any box.
 */
#include "ui/question_box.h"

#include <QMessageBox>

namespace vimtally {

namespace {

// Created empty on first use, so it can be set at any time, even during static initialisation.
QuestionHandler& questionHandler() {
    static QuestionHandler handler;
    return handler;
}

} // namespace

bool askYesNo(QWidget* parent, const QString& question) {
    if (questionHandler())
        return questionHandler()(question);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Vimtally"), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    // Escape, or closing the box, counts as No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void setQuestionHandler(QuestionHandler handler) {
    questionHandler() = std::move(handler);
}

} // namespace vimtally
