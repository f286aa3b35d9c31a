#pragma once

#include <functional>

class QWidget;

namespace glowerbox {

// Runs the information sheet modally over the eyes window and returns when it is closed.
// `fullRedraw` redraws the whole eyes once; the sheet calls it when it is cancelled.
void OpenInfoSheet(QWidget* owner, std::function<void()> fullRedraw);

} // namespace glowerbox
