#pragma once

#include "eyeimages.h"
#include "eyesmenu.h"
#include "gazetracker.h"
#include "transparentoutside.h"

#include <QWidget>

namespace glowerbox {

enum class MoveInput;
class InteractiveMove;
class WindowTicks;

// The monster on the desktop: a frameless, always-on-top 191 x 219 window cut to the monster's
// outline (its shape for drawing and for clicks, and transparent pixels beyond it), opened at
// the pointer. Every 200 ms, on every repaint the window system asks for and
// on every change of its position it runs one tick (EyesTick): the tracker decides what the
// eyes show and the compositor draws it. Repaints we request ourselves are not ticks. While the
// pointer rests, the 200 ms ticks that would change nothing are slept through and run on the
// next wake (WindowTicks).
// The right button opens the popup menu; "&About ..." is only announced (aboutRequested),
// the caller decides what it opens.
class EyesWindow : public QWidget {
    Q_OBJECT

public:
    explicit EyesWindow(const EyeImageSources& images, QWidget* parent = nullptr);
    ~EyesWindow() override;

    // One tick now: reads the pointer, steps the tracker once and shows what it answers; true
    // shows the whole picture, false only the eye strip (blinks always show the whole).
    void EyesTick(bool fullRedraw);

    bool plateShown() const { return m_plateShown; }
    void ApplyHeadShape();
    void ApplyPlateShape();
    void TogglePlate();

    // A command of the menu; Move chosen from a menu opened from the keyboard moves by the keys.
    void runCommand(EyesCommand command, MenuOpening opening = MenuOpening::Pointer);
    const EyeImages& images() const { return m_images; }
    const GazeTracker& tracker() const { return m_tracker; }

signals:
    void aboutRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showMenu(const QPoint& at, MenuOpening opening);
    void startMove(MoveInput input);
    void applyOutline(const QRegion& outline);

    GazeTracker m_tracker;
    EyeImages m_images;
    WindowTicks* m_ticks;
    bool m_plateShown = false;
    TransparentOutside m_transparentOutside;
    InteractiveMove* m_move;
};

} // namespace glowerbox
