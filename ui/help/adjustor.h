#pragma once

#include <QWidget>

class QLineEdit;

namespace vimtally {

class AdjustorArrow;

// A whole-number setting with a fine and a coarse pair of arrows around a three-digit box.
class Adjustor : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int position READ position NOTIFY adjusted)
    Q_PROPERTY(int smallAdjustment READ smallAdjustment WRITE setSmallAdjustment)
    Q_PROPERTY(int bigAdjustment READ bigAdjustment WRITE setBigAdjustment)
    Q_PROPERTY(bool wantSpecial READ wantSpecial WRITE setWantSpecial)

public:
    explicit Adjustor(QWidget* parent = nullptr);

    // A range with minimum above maximum is ignored; the position is pulled into a new range
    // without a signal.
    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    int smallAdjustment() const { return smallAdjustment_; }
    void setSmallAdjustment(int step);

    int bigAdjustment() const { return bigAdjustment_; }
    void setBigAdjustment(int step);

    int position() const { return position_; }
    // Accepts a position within the range, shows it and emits adjusted() even when it is
    // unchanged; anything outside is ignored and false returned.
    bool requestPosition(int position);

    bool wantSpecial() const { return wantSpecial_; }
    // Keeps Tab and the arrow keys within the adjustor instead of letting them move the focus.
    void setWantSpecial(bool want);

    QWidget* fineUpButton() const;
    QWidget* fineDownButton() const;
    QWidget* coarseUpButton() const;
    QWidget* coarseDownButton() const;
    QLineEdit* numberBox() const { return numberBox_; }

    QSize sizeHint() const override;

signals:
    void adjusted(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void stepBy(int amount);
    void numberBoxKeyReleased();
    void showPosition();
    void layOutParts();
    void colourNumberBox();
    bool isSpecialKey(const QKeyEvent* event) const;

    int minimum_ = 0;
    int maximum_ = 100;
    int smallAdjustment_ = 1;
    int bigAdjustment_ = 10;
    int position_ = 0;
    bool wantSpecial_ = false;
    AdjustorArrow* fineUp_;
    AdjustorArrow* fineDown_;
    AdjustorArrow* coarseUp_;
    AdjustorArrow* coarseDown_;
    QLineEdit* numberBox_;
};

} // namespace vimtally
