#pragma once

#include "moveinput.h"

#include <QObject>
#include <QPoint>

class QKeyEvent;
class QWidget;

namespace glowerbox {

// Moves a window for window systems where no window manager does it. Driven by the pointer,
// from start() on the window keeps the offset it had to the pointer when the move was asked
// for and follows it until a click or Enter. Driven by the keyboard, each arrow key moves it
// a step (Ctrl and an arrow, a pixel) until Enter or a click, and the pointer moves alone.
// Escape puts it back where it was. Pointer and keyboard are grabbed meanwhile, so the click
// or key that ends the move reaches nothing else.
class WindowMoveLoop : public QObject {
public:
    // Pixels an arrow key moves the window.
    static constexpr int KeyStep = 10;

    explicit WindowMoveLoop(QWidget* window);

    void start(QPoint pointerAtRequest, MoveInput input);
    bool isActive() const { return m_active; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void step(const QKeyEvent& key);
    void finish();

    QWidget* m_window;
    bool m_active = false;
    MoveInput m_input = MoveInput::Pointer;
    bool m_trackedBefore = false;
    QPoint m_startWindowPosition;
    QPoint m_startPointer;
};

} // namespace glowerbox
