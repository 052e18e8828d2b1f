#pragma once

#include "record/failure_text.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vimtally {

// Shows a failure's message: caption "Vimtally", an error icon, one OK button, the message with
// a full stop added by the usual rule. Tests replace the box with a recorder of the text shown.
void showErrorBox(std::string_view message);

// Once the display is gone no box can open: from then on the text goes to standard error (and the
// error log) instead.
void writeErrorsInsteadOfBoxes();

using ErrorBoxHandler = std::function<void(const std::string& shownText)>;
void setErrorBoxHandler(ErrorBoxHandler handler); // an empty handler restores the real box

// Runs one handler step so that no failure crosses the event loop: an Error, a failed
// allocation or any other exception ends the step and is shown in the error box.
template <class Step> void guarded(Step&& step) {
    if (const std::optional<std::string> failure = failureOf(std::forward<Step>(step)))
        showErrorBox(*failure);
}

} // namespace vimtally
