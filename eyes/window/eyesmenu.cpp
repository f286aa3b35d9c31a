/*
 * Builds the popup menu, maps a chosen action back to its command and runs the menu modally. Each
 * action stores its command's integer id as its data, and CommandOf reads it back, refusing
 * anything that is not one of the four ids. ChooseFromMenu takes the command from the menu's
 * triggered signal rather than from exec(), and IsMenuKey picks out the key presses that open the
 * menu.
 */
#include "eyesmenu.h"

#include "leftbuttonmenu.h"

#include <QAction>
#include <QKeyEvent>
#include <QTimer>

namespace glowerbox {

static QAction* addCommand(QMenu& menu, const char* text, EyesCommand command)
{
    QAction* action = menu.addAction(QString::fromLatin1(text));
    action->setData(static_cast<int>(command));
    return action;
}

std::unique_ptr<QMenu> BuildEyesMenu(bool plateShown, QWidget* parent)
{
    std::unique_ptr<QMenu> menu = std::make_unique<LeftButtonMenu>(parent);
    addCommand(*menu, "&About ...", EyesCommand::About);
    menu->addSeparator();
    addCommand(*menu, "&Move", EyesCommand::Move);
    menu->addSeparator();
    QAction* personalize = addCommand(*menu, "&Personalize Me !", EyesCommand::Personalize);
    personalize->setCheckable(true);
    personalize->setChecked(plateShown);
    menu->addSeparator();
    addCommand(*menu, "E&xit", EyesCommand::Exit);
    return menu;
}

// Null actions, non-numeric data and ids outside the enum all give nullopt, so a stray action
// never maps to a command.
std::optional<EyesCommand> CommandOf(const QAction* chosen)
{
    if (!chosen)
        return std::nullopt;
    bool isNumber = false;
    const int id = chosen->data().toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    switch (static_cast<EyesCommand>(id)) {
    case EyesCommand::About:
    case EyesCommand::Move:
    case EyesCommand::Exit:
    case EyesCommand::Personalize:
        return static_cast<EyesCommand>(id);
    }
    return std::nullopt;
}

std::optional<EyesCommand> ChooseFromMenu(QMenu& menu, const QPoint& at, MenuOpening opening)
{
    std::optional<EyesCommand> chosen;
    // The lambda captures locals by reference, and the menu can outlive this call, so the
    // connection is cut once exec() returns.
    const QMetaObject::Connection trigger = QObject::connect(&menu, &QMenu::triggered, &menu, [&](QAction* action) {
        chosen = CommandOf(action);
        menu.close();
    });
    // From the menu's own loop, once it shows: selecting before would be undone by showing.
    QTimer selectFirst;
    if (opening == MenuOpening::Keyboard) {
        selectFirst.setSingleShot(true);
        QObject::connect(&selectFirst, &QTimer::timeout, &menu,
                         [&menu] { menu.setActiveAction(menu.actions().value(0)); });
        selectFirst.start(0);
    }
    menu.exec(at);
    QObject::disconnect(trigger);
    return chosen;
}

bool IsMenuKey(const QKeyEvent& event)
{
    // The keypad flag is masked off, so a Menu key that arrives marked as keypad still counts.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

} // namespace glowerbox
