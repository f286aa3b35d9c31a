#pragma once

#include <QString>

#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace glowerbox {

// The commands of the eyes' popup menu, by their menu ids.
enum class EyesCommand {
    About = 40007,
    Move = 40008,
    Exit = 40009,
    Personalize = 40010,
};

// The popup menu, built afresh for every right click: "&About ...", "&Move",
// "&Personalize Me !" (checked while the name plate shows) and "E&xit", with separators
// between them. Each item carries its command; only the left button chooses one.
std::unique_ptr<QMenu> BuildEyesMenu(bool plateShown, QWidget* parent);

// The command of a chosen item; nullopt when nothing was chosen.
std::optional<EyesCommand> CommandOf(const QAction* chosen);

} // namespace glowerbox
