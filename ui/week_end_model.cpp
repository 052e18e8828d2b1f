#include "ui/week_end_model.h"

namespace vimtally {

WeekEndModel::WeekEndModel(WeekEnd& weekEnd, QObject* parent)
    : QObject(parent), weekEnd_(&weekEnd) {
    weekEnd_->addObserver(this);
}

WeekEndModel::~WeekEndModel() {
    if (weekEnd_)
        weekEnd_->removeObserver(this);
}

// A view that outlives what it shows is a programming fault: it is told, and the gone part is
// never read again.
void WeekEndModel::weekEndDestroyed() {
    weekEnd_ = nullptr;
    qCritical("The week's end model outlived the week's end");
}

} // namespace vimtally
