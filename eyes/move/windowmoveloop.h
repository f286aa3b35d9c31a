#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace glowerbox {

// Moves a window with the pointer for window systems where no window manager does it: from
// start() on, the window keeps the offset it had to the pointer when the move was asked for
// and follows it until a click or Enter; Escape puts it back where it was. Pointer and
// keyboard are grabbed meanwhile, so the click that ends the move reaches nothing else.
class WindowMoveLoop : public QObject {
public:
    explicit WindowMoveLoop(QWidget* window);

    void start(QPoint pointerAtRequest);
    bool isActive() const { return m_active; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void finish();

    QWidget* m_window;
    bool m_active = false;
    bool m_trackedBefore = false;
    QPoint m_startWindowPosition;
    QPoint m_startPointer;
};

} // namespace glowerbox
