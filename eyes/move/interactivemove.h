#pragma once

#include "moveinput.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <optional>

class QWidget;

namespace glowerbox {

class WindowMoveLoop;

// "&Move": the window follows the pointer from where the pointer is now, or, chosen from the
// keyboard, moves by the arrow keys. A window manager that moves windows for their programs is
// asked to (StartWindowManagerMove); one that has neither moved the window nor taken hold of
// the pointer or keyboard a moment later never will (metacity and weston's X11 manager move
// with the pointer only while a button is held), so then, and where no manager would, the
// window moves itself (WindowMoveLoop), keeping its offset to the pointer of the request.
class InteractiveMove : public QObject {
public:
    explicit InteractiveMove(QWidget* window);

    void start(MoveInput input);
    bool isActive() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noteWhetherMoved();
    void moveOurselvesUnlessTheManagerDoes();

    QWidget* m_window;
    WindowMoveLoop* m_loop;
    QTimer m_managerPatience;
    QTimer m_placeWatch;
    MoveInput m_input = MoveInput::Pointer;
    QPoint m_pointerAtRequest;
    std::optional<QPoint> m_placeAtRequest;
    bool m_movedMeanwhile = false;
};

} // namespace glowerbox
