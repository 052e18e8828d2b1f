#pragma once

#include <QDateTime>
#include <chrono>

namespace vimtally {

// Where the window reads the time; tests set it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime time) : time_(std::move(time)) {}
    QDateTime now() const override { return time_; }
    void set(QDateTime time) { time_ = std::move(time); }

private:
    QDateTime time_;
};

// A local date and time as the week's rules take it.
inline std::chrono::local_seconds localSeconds(const QDateTime& time) {
    const QDate date = time.date();
    const std::chrono::local_days day{std::chrono::year(date.year()) /
                                      static_cast<unsigned>(date.month()) /
                                      static_cast<unsigned>(date.day())};
    return day + std::chrono::seconds(time.time().msecsSinceStartOfDay() / 1000);
}

} // namespace vimtally
