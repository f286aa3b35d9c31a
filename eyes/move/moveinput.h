#pragma once

namespace glowerbox {

// What drives an interactive move: the pointer, which the window follows until a click, or the
// keyboard, whose arrow keys move the window until Return. Either way Escape puts it back.
enum class MoveInput { Pointer, Keyboard };

} // namespace glowerbox
