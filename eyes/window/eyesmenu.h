#pragma once

#include <QString>

#include <memory>
#include <optional>

class QAction;
class QKeyEvent;
class QMenu;
class QPoint;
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

// How the menu was opened: with the mouse, or from the keyboard (the Menu key, Shift+F10).
enum class MenuOpening { Pointer, Keyboard };

// Shows the menu at a place on the screen until an item is chosen or the menu is dismissed,
// and answers the chosen item's command. An assistive technology's Press triggers an item
// without choosing it, so the menu would stay open and exec() answer nothing: the command is
// taken from the trigger, whoever pulled it, and the menu closed then.
// Opened from the keyboard, its first item is selected once it shows, as desktop menus opened
// so are: a screen reader says it at once, and Return chooses it.
std::optional<EyesCommand> ChooseFromMenu(QMenu& menu, const QPoint& at, MenuOpening opening = MenuOpening::Pointer);

// Whether a key press asks for the focused window's context menu, as on every desktop: the
// Menu key or Shift+F10.
bool IsMenuKey(const QKeyEvent& event);

} // namespace glowerbox
