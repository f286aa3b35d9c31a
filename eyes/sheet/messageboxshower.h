#pragma once

class QString;
class QWidget;

namespace glowerbox {

// Shows a modal message with one OK button and no icon. Tests record the calls.
class MessageBoxShower {
public:
    virtual ~MessageBoxShower() = default;
    virtual void showMessage(QWidget* owner, const QString& text, const QString& caption) = 0;
};

} // namespace glowerbox
