#pragma once

#include "record/week_end.h"

#include <QObject>

namespace vimtally {

// The week's end as Qt properties: whether Calculate and Delete may run, the score and whether
// a Calculate counted it. A view of the record's WeekEnd, which alone changes them.
class WeekEndModel : public QObject, private WeekEndObserver {
    Q_OBJECT
    Q_PROPERTY(bool calculateOffered READ calculateOffered NOTIFY changed)
    Q_PROPERTY(bool deleteOffered READ deleteOffered NOTIFY changed)
    Q_PROPERTY(qint32 score READ score NOTIFY changed)
    Q_PROPERTY(bool counted READ counted NOTIFY changed)

public:
    explicit WeekEndModel(WeekEnd& weekEnd, QObject* parent = nullptr);
    ~WeekEndModel() override;

    bool calculateOffered() const { return weekEnd_.mayCalculate(); }
    bool deleteOffered() const { return weekEnd_.mayDelete(); }
    qint32 score() const { return weekEnd_.score(); }
    bool counted() const { return weekEnd_.counted(); }

signals:
    void changed();

private:
    void weekEndChanged() override { emit changed(); }
    void weekEndDestroyed() override;

    WeekEnd& weekEnd_;
};

} // namespace vimtally
