#include "app/week_session.h"

#include "app/clock.h"
#include "app/error_box.h"
#include "record/messages.h"

#include <cstdio>

namespace vimtally {

namespace {

// One box for several sentences.
void tellAll(const std::vector<std::string>& sentences) {
    if (sentences.empty())
        return;
    std::string text;
    for (const std::string& sentence : sentences)
        text += (text.empty() ? "" : ".\n") + sentence;
    showErrorBox(text);
}

// One box for every file another program changed while the window was open.
void tellOutsideChanges(const std::vector<OutsideChange>& changes) {
    std::vector<std::string> sentences;
    sentences.reserve(changes.size());
    for (const OutsideChange& change : changes)
        sentences.push_back(describe(change));
    tellAll(sentences);
}

// Last, since the files themselves are saved: a backup missing today (once a day) and the older
// backups a full disk cost.
void tellBackups(const SaveOutcome& outcome) {
    std::vector<std::string> sentences;
    if (outcome.tellBackupMissing)
        sentences.push_back(messages::backupNotKept(outcome.backupProblems));
    for (const std::string& folder : outcome.backupsGivenUp)
        sentences.push_back(messages::backupsGivenUp(folder));
    tellAll(sentences);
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
        tellBackups(outcome);
        savedWhole_ = outcome.allSaved;
    });
}

} // namespace vimtally
