#pragma once

#include <QWidget>

class QLabel;

namespace vimtally {

class BevelFrame;
class ColorButton;
class HotLabel;
class OutlinedLabel;
class Picture;
class RectShape;
class WeekEndModel;
struct Week;

// The maker's web address, opened by the web link. A reserved example domain: the project has no
// site of its own yet.
inline constexpr const char* makerAddress = "https://vimtally.example.org";

// The Main page: the title and the week's score in their frame, Calculate and Delete, two
// pictures either side and the maker's web link. Calculate and Delete act on the week; the score,
// the two buttons' states and the note under them follow the week's end.
class MainPage : public QWidget {
    Q_OBJECT

public:
    explicit MainPage(Week& week, QWidget* parent = nullptr);

    // The start-up colours; Delete takes the light colour the sheets' cells take then too.
    void applyStartupColours();
    // Centres the title, the score, the two buttons and the frame on the line at half the
    // window's outer width (frame included), each width halved on its own (nothing clamps an
    // edge that falls off the page), and puts the pictures 20 px either side of the frame.
    void centreItems(int windowOuterWidth);
    // The link is centred the same way, but only when the window is resized.
    void centreLink(int windowOuterWidth);
    // The link checks its address from now on, as it does once the window is built.
    void startCheckingLink();

signals:
    // Calculate ran, whether or not the week joined the weekly totals.
    void weekCalculated();
    // Something the page did failed, with the message to show.
    void failed(const QString& message);

private:
    void calculateWeek();
    void deleteMarks();
    void showWeekEnd();

    Week& week_;
    WeekEndModel* weekEnd_;
    RectShape* background_;
    OutlinedLabel* title_;
    OutlinedLabel* scoreDisplay_;
    BevelFrame* scoreFrame_;
    HotLabel* makerLink_;
    Picture* backBendPicture_;
    Picture* leapPicture_;
    ColorButton* calculateButton_;
    ColorButton* deleteButton_;
    // Says, after a Calculate, that a week of zero or below joined nothing.
    QLabel* weekNotKeptNote_;
};

} // namespace vimtally
