/*
 * Observes the record's week end from construction to destruction, so the week end must outlive
 * the model.
 */
#include "ui/week_end_model.h"

#include "record/lifetime_fault.h"

namespace vimtally {

WeekEndModel::WeekEndModel(WeekEnd& weekEnd, QObject* parent) : QObject(parent), weekEnd_(weekEnd) {
    weekEnd_.addObserver(this);
}

WeekEndModel::~WeekEndModel() {
    weekEnd_.removeObserver(this);
}

void WeekEndModel::weekEndDestroyed() {
    viewOutlivedPart("the week's end model", "the week's end");
}

} // namespace vimtally
