#pragma once

#include <QWidget>

namespace vimtally {

class BevelFrame;
class ColorButton;
class HotLabel;
class OutlinedLabel;
class Picture;
class RectShape;

// The maker's web address, opened by the web link. A reserved example domain: the project has no
// site of its own yet.
inline constexpr const char* makerAddress = "https://vimtally.example.org";

// The Main page: the title and the week's score in their frame, Calculate and Delete, two
// pictures either side and the maker's web link.
class MainPage : public QWidget {
    Q_OBJECT

public:
    explicit MainPage(QWidget* parent = nullptr);

    QString weekScoreText() const;
    void showWeekScore(const QString& scoreText);

    bool isCalculateEnabled() const;
    void setCalculateEnabled(bool enabled);
    bool isDeleteEnabled() const;
    void setDeleteEnabled(bool enabled);

    // The start-up colours; Delete takes the sheets' cell colour of that moment.
    void applyStartupColours(const QColor& deleteFace);
    // Centres the title, the score, the two buttons and the frame on the line at half the
    // window's outer width (frame included), each width halved on its own; nothing clamps an
    // edge that falls off the page. The link is centred the same way, but only on resizing.
    void centreItems(int windowOuterWidth);
    void centreLink(int windowOuterWidth);
    // The pictures stand 20 px either side of the frame.
    void placePictures();
    // The link checks its address from now on, as it does once the window is built.
    void startCheckingLink();

signals:
    void calculateClicked();
    void deleteClicked();
    void linkFailed(const QString& message);

private:
    RectShape* background_;
    OutlinedLabel* title_;
    OutlinedLabel* scoreDisplay_;
    BevelFrame* scoreFrame_;
    HotLabel* makerLink_;
    Picture* backBendPicture_;
    Picture* leapPicture_;
    ColorButton* calculateButton_;
    ColorButton* deleteButton_;
};

} // namespace vimtally
