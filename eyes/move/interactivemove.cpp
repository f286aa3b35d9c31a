#include "interactivemove.h"

#include "windowmanagermove.h"
#include "windowmoveloop.h"

#include <QCursor>
#include <QEvent>
#include <QWidget>

#include <chrono>

namespace glowerbox {

namespace {

// Managers take hold within milliseconds, a busy machine's within tens. Where the manager does
// not move the window, the user sees it stand still this long.
constexpr std::chrono::milliseconds ManagerPatience(250);
// Managers such as openbox tell a window that they moved it only once the move ends, and not
// at all when Escape put it back: the window's place is looked up on the server meanwhile.
constexpr std::chrono::milliseconds PlaceWatchInterval(20);

} // namespace

InteractiveMove::InteractiveMove(QWidget* window)
    : QObject(window)
    , m_window(window)
    , m_loop(new WindowMoveLoop(window))
{
    m_managerPatience.setSingleShot(true);
    m_managerPatience.setInterval(ManagerPatience);
    connect(&m_managerPatience, &QTimer::timeout, this, [this] { moveOurselvesUnlessTheManagerDoes(); });
    m_placeWatch.setInterval(PlaceWatchInterval);
    connect(&m_placeWatch, &QTimer::timeout, this, [this] { noteWhetherMoved(); });
}

void InteractiveMove::start(MoveInput input)
{
    if (isActive())
        return;
    m_input = input;
    m_pointerAtRequest = QCursor::pos();
    if (!StartWindowManagerMove(*m_window, input)) {
        m_loop->start(m_pointerAtRequest, input);
        return;
    }
    m_movedMeanwhile = false;
    m_placeAtRequest = WindowPlaceOnServer(*m_window);
    m_window->installEventFilter(this);
    m_managerPatience.start();
    m_placeWatch.start();
}

bool InteractiveMove::isActive() const
{
    return m_managerPatience.isActive() || m_loop->isActive();
}

bool InteractiveMove::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Move)
        m_movedMeanwhile = true;
    return false;
}

void InteractiveMove::noteWhetherMoved()
{
    if (m_placeAtRequest && WindowPlaceOnServer(*m_window) != m_placeAtRequest)
        m_movedMeanwhile = true;
}

void InteractiveMove::moveOurselvesUnlessTheManagerDoes()
{
    m_placeWatch.stop();
    noteWhetherMoved();
    m_window->removeEventFilter(this);
    // A manager that took the move holds the pointer (or, moving by the keyboard, the keyboard)
    // while it lasts; one that moved the window took it, even where the user has ended it
    // already (Escape puts the window back).
    if (m_movedMeanwhile || PointerHeldElsewhere(*m_window)
        || (m_input == MoveInput::Keyboard && KeyboardHeldElsewhere(*m_window)))
        return;
    m_loop->start(m_pointerAtRequest, m_input);
}

} // namespace glowerbox
