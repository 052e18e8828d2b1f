#include "app/week_session.h"

#include "app/clock.h"
#include "app/error_box.h"

#include <cstdio>

namespace vimtally {

namespace {

// One box for every file another program changed while the window was open.
void tellOutsideChanges(const std::vector<OutsideChange>& changes) {
    if (changes.empty())
        return;
    std::string text;
    for (const OutsideChange& change : changes)
        text += (text.empty() ? "" : ".\n") + describe(change);
    showErrorBox(text);
}

} // namespace

WeekSession::WeekSession(const Clock& clock) : clock_(clock), window_(week_, files_, clock) {}

WeekSession::~WeekSession() {
    save();
}

void WeekSession::save() {
    if (std::exchange(saved_, true))
        return;
    savedWhole_ = false; // until the save is through
    guarded([this] {
        const SaveOutcome outcome = files_.save(localSeconds(clock_.now()));
        for (const std::string& problem : outcome.backupProblems)
            std::fprintf(stderr, "Vimtally: the day's backup: %s\n", problem.c_str());
        tellOutsideChanges(outcome.outsideChanges);
        for (const std::string& failure : outcome.failures)
            showErrorBox(failure);
        savedWhole_ = outcome.allSaved;
    });
}

} // namespace vimtally
