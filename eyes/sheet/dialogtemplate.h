#pragma once

#include <string>
#include <vector>

namespace glowerbox {

// A page layout as the templates give it: controls in template order, places and sizes in
// dialog units. Turning units into pixels and controls into widgets is the page's business.
enum class ControlKind {
    Icon, // shows the 32 x 32 image of `image`; the size is nominal
    CentredText, // static, word-wrapped, takes no input
    LeftText, // static, word-wrapped, takes no input
    SunkenPicture, // bitmap `image` at its own pixel size in a sunken frame
    TextBox, // multi-line, read-only, bordered, vertical scroll bar
    DefaultButton,
};

inline constexpr int NoControlId = -1;

struct DialogControl {
    int id = NoControlId;
    ControlKind kind = ControlKind::LeftText;
    std::string text;
    int image = 0; // icon or bitmap number for Icon and SunkenPicture
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DialogTemplate {
    int id = 0;
    int width = 0;
    int height = 0;
    std::vector<DialogControl> controls;
};

} // namespace glowerbox
