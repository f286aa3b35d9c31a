#pragma once

#include "dialogtemplate.h"

namespace glowerbox {

// The four page templates of the information sheet.
enum class SheetTemplate {
    About = 126,
    Distribution = 127,
    Tumbrix = 128,
    Personalize = 130,
};

DialogTemplate LoadDialogTemplate(SheetTemplate which);

// Control ids the pages act on.
namespace ControlId {
inline constexpr int AboutNotice = 1001;
inline constexpr int AboutClick = 1006;
inline constexpr int TumbrixText = 1009;
inline constexpr int ViewOrderForm = 1010;
inline constexpr int PersonalizeText = 1011;
} // namespace ControlId

// Image numbers the templates refer to.
namespace ImageId {
inline constexpr int EyesIcon = 105;
inline constexpr int Monster = 112;
inline constexpr int TumbrixTitle = 129;
inline constexpr int FloppyIcon = 132;
inline constexpr int CompactDiscIcon = 134;
} // namespace ImageId

} // namespace glowerbox
