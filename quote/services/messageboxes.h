#pragma once

#include <QString>

namespace aphorel {

// The numbers are the styles' numbers in the original design, kept so they read the same.
enum class MessageBoxStyle {
    Stop = 16, // stop icon, one OK button
    Information = 64, // information icon, one OK button
};

// Modal message boxes: show() returns when the user has closed the box.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void show(const QString& text, MessageBoxStyle style, const QString& title) = 0;
};

} // namespace aphorel
