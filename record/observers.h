#pragma once

#include <algorithm>
#include <vector>

namespace vimtally {

// The views and rules that watch one part of the week, told of each change in the order they
// registered. A copy of the part is watched by nobody, so copying keeps no observers. An observer
// must not register or leave while it is being told of a change.
template <class Observer> class Observers {
public:
    Observers() = default;
    Observers(const Observers&) {}
    Observers& operator=(const Observers&) { return *this; }

    void add(Observer* observer) { list_.push_back(observer); }
    void remove(Observer* observer) { std::erase(list_, observer); }

    template <class Notice> void notify(Notice notice) const {
        for (Observer* observer : list_)
            notice(*observer);
    }

    // Called by the part as it goes: an observer still registered then has outlived it, a fault
    // the observer gets to report. Nobody is told anything afterwards.
    template <class Notice> void notifyDestroyed(Notice notice) {
        const std::vector<Observer*> left = std::move(list_);
        list_.clear();
        for (Observer* observer : left)
            notice(*observer);
    }

private:
    std::vector<Observer*> list_;
};

} // namespace vimtally
