/*
 * Tracks which of Calculate and Delete may run, with the score last counted. From BothOn,
 * calculating leads to DeleteOnly, deleting then leads to BothOff, and the next Sunday to
 * CalculateOnly. Every change goes through set(), which stores all three values before notifying
 * once.
 */
#include "record/week_end.h"

namespace vimtally {

namespace {

constexpr int sunday = 1;

} // namespace

WeekEnd::~WeekEnd() {
    observers_.notifyDestroyed([](WeekEndObserver& observer) { observer.weekEndDestroyed(); });
}

void WeekEnd::set(State state, std::int32_t score, bool counted) {
    if (state == state_ && score == score_ && counted == counted_)
        return;
    state_ = state;
    score_ = score;
    counted_ = counted;
    observers_.notify([](WeekEndObserver& observer) { observer.weekEndChanged(); });
}

// Other days, and a Sunday in any other state, change nothing.
void WeekEnd::dayBegan(int dayNumber) {
    if (dayNumber == sunday && state_ == State::BothOff)
        set(State::CalculateOnly, score_, counted_);
}

void WeekEnd::offerBoth() {
    set(State::BothOn, score_, counted_);
}

void WeekEnd::scored(std::int32_t score) {
    set(state_, score, true);
}

void WeekEnd::calculated() {
    if (mayCalculate())
        set(State::DeleteOnly, score_, counted_);
}

// Deleting also drops the score; without a prior Calculate, Calculate stays available.
void WeekEnd::deleted() {
    if (state_ == State::BothOn)
        set(State::CalculateOnly, 0, false);
    else if (state_ == State::DeleteOnly)
        set(State::BothOff, 0, false);
}

} // namespace vimtally
