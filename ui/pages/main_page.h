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

// The Main page: the title, the week score in its frame, Calculate and Delete, the pictures
// and the web link.
struct MainPage {
    explicit MainPage(QWidget* page);

    RectShape* sh1;
    OutlinedLabel* title;
    OutlinedLabel* Gcap;
    BevelFrame* surround;
    HotLabel* PJHotLabel1;
    Picture* Image1;
    Picture* Image2;
    ColorButton* totalise;
    ColorButton* erase1;
};

} // namespace vimtally
