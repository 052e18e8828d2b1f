#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vimtally {

// Asks before something that cannot be seen undone at a glance: caption "Vimtally", a question
// icon, Yes and No, with No the default so that a stray Enter changes nothing. True for Yes.
// Tests replace the box with an answer of their own.
bool askYesNo(QWidget* parent, const QString& question);

using QuestionHandler = std::function<bool(const QString& question)>;
void setQuestionHandler(QuestionHandler handler); // an empty handler restores the real box

} // namespace vimtally
