#pragma once

#include "record/observers.h"

#include <cstdint>

namespace vimtally {

class WeekEndObserver {
public:
    // Whether Calculate or Delete may run, or the score, has changed.
    virtual void weekEndChanged() {}
    // The week's end is being destroyed while this observer still watches it: a fault.
    virtual void weekEndDestroyed() {}

protected:
    ~WeekEndObserver() = default;
};

// The end of the week: the score the last Calculate counted, and whether Calculate and Delete
// may run. Only a Sunday offers Calculate; each runs once, and the day name's double-click
// offers both at any time.
//
//   state           Calculate  Delete     Sunday begins   Calculate    Delete
//   BothOff         off        off        CalculateOnly   -            -
//   CalculateOnly   on         off        -               DeleteOnly   -
//   BothOn          on         on         -               DeleteOnly   CalculateOnly
//   DeleteOnly      off        on         -               -            BothOff
//
// The double-click leads from any state to BothOn.
class WeekEnd {
public:
    enum class State { BothOff, CalculateOnly, BothOn, DeleteOnly };

    WeekEnd() = default;
    WeekEnd(const WeekEnd&) = delete;
    WeekEnd& operator=(const WeekEnd&) = delete;
    ~WeekEnd();

    State state() const { return state_; }
    bool mayCalculate() const { return state_ == State::CalculateOnly || state_ == State::BothOn; }
    bool mayDelete() const { return state_ == State::BothOn || state_ == State::DeleteOnly; }
    std::int32_t score() const { return score_; }
    // Whether the score shown was counted by a Calculate since the last Delete.
    bool counted() const { return counted_; }

    // A day begins: at start-up, and when the date turns while the window is open. A Sunday
    // offers Calculate when nothing is offered yet.
    void dayBegan(int dayNumber);
    // The day name was double-clicked.
    void offerBoth();
    // Calculate has counted this score; it is shown even when keeping it then fails.
    void scored(std::int32_t score);
    // Calculate has kept the week.
    void calculated();
    // Delete has emptied the sheets: the score returns to zero.
    void deleted();

    void addObserver(WeekEndObserver* observer) { observers_.add(observer); }
    void removeObserver(WeekEndObserver* observer) { observers_.remove(observer); }

private:
    void set(State state, std::int32_t score, bool counted);

    State state_ = State::BothOff;
    std::int32_t score_ = 0;
    bool counted_ = false;
    Observers<WeekEndObserver> observers_;
};

} // namespace vimtally
