/*
 * Carries out the move through its own event filter. start() saves the window's place, the pointer
 * at the request and the tracking setting, then grabs pointer and keyboard. eventFilter() turns
 * each motion, click or key into follow(), step() or finish(), and finish() undoes what start()
 * changed.
 */
#include "windowmoveloop.h"

#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

namespace glowerbox {

WindowMoveLoop::WindowMoveLoop(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

void WindowMoveLoop::start(QPoint pointerAtRequest, MoveInput input)
{
    // A second start() while active is ignored, so the saved places and tracking setting are not
    // overwritten.
    if (m_active)
        return;
    m_active = true;
    m_input = input;
    m_startWindowPosition = m_window->pos();
    m_startPointer = pointerAtRequest;
    // Saved so finish() puts tracking back as it was rather than leaving it on.
    m_trackedBefore = m_window->hasMouseTracking();
    // Qt delivers motion without a pressed button only to widgets that track the mouse.
    m_window->setMouseTracking(true);
    m_window->installEventFilter(this);
    m_window->grabMouse(Qt::SizeAllCursor);
    m_window->grabKeyboard();
    // The pointer may have gone on since the move was asked for.
    if (m_input == MoveInput::Pointer)
        follow();
}

void WindowMoveLoop::follow()
{
    // Keeps the offset from the request: window at (100,50) and pointer at (120,60), then pointer
    // at (150,90), puts the window at (130,80).
    m_window->move(m_startWindowPosition + (QCursor::pos() - m_startPointer));
}

void WindowMoveLoop::step(const QKeyEvent& key)
{
    // Ctrl moves one pixel per arrow; otherwise KeyStep (10).
    const int distance = key.modifiers() & Qt::ControlModifier ? 1 : KeyStep;
    QPoint by;
    switch (key.key()) {
    case Qt::Key_Left:
        by = { -distance, 0 };
        break;
    case Qt::Key_Right:
        by = { distance, 0 };
        break;
    case Qt::Key_Up:
        by = { 0, -distance };
        break;
    case Qt::Key_Down:
        by = { 0, distance };
        break;
    default:
        return;
    }
    m_window->move(m_window->pos() + by);
}

void WindowMoveLoop::finish()
{
    m_active = false;
    m_window->releaseKeyboard();
    m_window->releaseMouse();
    m_window->removeEventFilter(this);
    m_window->setMouseTracking(m_trackedBefore);
}

bool WindowMoveLoop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || !m_active)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (m_input == MoveInput::Pointer)
            follow();
        // Consumed, so the widget sees no motion during the move.
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Placed at the click's position first, so the window ends where the click was.
        if (m_input == MoveInput::Pointer)
            follow();
        finish();
        return true;
    // A release never ends the move, so a button held at start() can be let go without ending it.
    case QEvent::MouseButtonRelease:
        return true;
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            finish();
            break;
        case Qt::Key_Escape:
            // Escape returns the window before finish() lets go of pointer and keyboard.
            m_window->move(m_startWindowPosition);
            finish();
            break;
        default:
            if (m_input == MoveInput::Keyboard)
                step(*static_cast<QKeyEvent*>(event));
            break;
        }
        return true;
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

} // namespace glowerbox
