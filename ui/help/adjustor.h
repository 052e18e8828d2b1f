#pragma once

#include <QWidget>

class QLineEdit;

namespace vimtally {

class AdjustorArrow;

// A whole-number setting with a fine and a coarse pair of arrows around a three-digit box.
class Adjustor : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int position READ position NOTIFY adjusted)
    Q_PROPERTY(int smallAdjustment READ smallAdjustment WRITE setSmallAdjustment NOTIFY
                   smallAdjustmentChanged)
    Q_PROPERTY(
        int bigAdjustment READ bigAdjustment WRITE setBigAdjustment NOTIFY bigAdjustmentChanged)
    Q_PROPERTY(bool wantSpecial READ wantSpecial WRITE setWantSpecial NOTIFY wantSpecialChanged)

public:
    explicit Adjustor(QWidget* parent = nullptr);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // A range with minimum above maximum is ignored; the position is pulled into a new range
    // without a signal.
    void setRange(int minimum, int maximum);

    int smallAdjustment() const { return m_smallAdjustment; }
    void setSmallAdjustment(int step);

    int bigAdjustment() const { return m_bigAdjustment; }
    void setBigAdjustment(int step);

    int position() const { return m_position; }
    // Accepts a position within the range, shows it and emits adjusted() even when it is
    // unchanged; anything outside is ignored and false returned.
    bool requestPosition(int position);

    bool wantSpecial() const { return m_wantSpecial; }
    // Keeps Tab and the arrow keys within the adjustor instead of letting them move the focus.
    void setWantSpecial(bool want);

    QWidget* fineUpButton() const;
    QWidget* fineDownButton() const;
    QWidget* coarseUpButton() const;
    QWidget* coarseDownButton() const;
    QLineEdit* numberBox() const { return m_numberBox; }

    QSize sizeHint() const override;

signals:
    void adjusted(int position);
    void rangeChanged(int minimum, int maximum);
    void smallAdjustmentChanged(int step);
    void bigAdjustmentChanged(int step);
    void wantSpecialChanged(bool want);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepBy(int amount);
    void numberBoxKeyReleased();
    void showPosition();
    void layOutParts();
    void colourNumberBox();
    bool isSpecialKey(const QKeyEvent* event) const;

    int m_minimum = 0;
    int m_maximum = 100;
    int m_smallAdjustment = 1;
    int m_bigAdjustment = 10;
    int m_position = 0;
    bool m_wantSpecial = false;
    AdjustorArrow* m_fineUp;
    AdjustorArrow* m_fineDown;
    AdjustorArrow* m_coarseUp;
    AdjustorArrow* m_coarseDown;
    QLineEdit* m_numberBox;
};

} // namespace vimtally
