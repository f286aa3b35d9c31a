#include "eyeswindow.h"

#include "desktopmonitors.h"
#include "eyegeometry.h"
#include "eyesicon.h"
#include "eyesmenu.h"
#include "interactivemove.h"
#include "outlineregion.h"
#include "painteyeswindow.h"
#include "placeatpointer.h"
#include "staysonmonitors.h"
#include "windowticks.h"
#include "x11inputshape.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

namespace glowerbox {

EyesWindow::EyesWindow(const EyeImageSources& images, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_ticks(new WindowTicks(this, m_images, m_tracker))
    , m_move(new InteractiveMove(this))
{
    setWindowTitle(QStringLiteral("Glowerkin '95"));
    setWindowIcon(EyesIcon());
    setFixedSize(EyeGeometry::PictureSize);
    // An alpha channel (an ARGB visual on X11), so that compositors which ignore the window's
    // shape still show the monster alone: every pixel inside the outline comes from our own
    // opaque surfaces, every one outside it is transparent.
    setAttribute(Qt::WA_TranslucentBackground);

    const DesktopMonitors monitors = CurrentDesktopMonitors();
    move(PlaceAtPointer(QCursor::pos(), monitors.geometries, monitors.workAreas));
    new StaysOnMonitors(this);
    m_images.LoadEyeImages(images);

    // Repaints the window system asks for arrive as expose events of the native window;
    // they are ticks, unlike the paint events our own update() calls cause.
    create();
    windowHandle()->installEventFilter(this);
    ApplyHeadShape();

    m_ticks->start();
}

EyesWindow::~EyesWindow() = default;

void EyesWindow::EyesTick(bool fullRedraw)
{
    m_ticks->tick(fullRedraw);
}

void EyesWindow::ApplyHeadShape()
{
    applyOutline(OutlineRegion(HeadShape));
}

void EyesWindow::ApplyPlateShape()
{
    applyOutline(OutlineRegion(PlateShape));
}

void EyesWindow::applyOutline(const QRegion& outline)
{
    m_transparentOutside.setOutline(outline);
    setMask(outline);
    CopyBoundingShapeToInput(*this);
}

void EyesWindow::TogglePlate()
{
    m_plateShown = !m_plateShown;
    // The pixels beyond the coming outline turn transparent while the present shape still
    // lets them through; once cut away they can no longer be painted, and a compositor that
    // ignores shapes would show the scroll below the chin for good.
    m_transparentOutside.setOutline(m_plateShown ? OutlineRegion(PlateShape) : OutlineRegion(HeadShape));
    repaint();
    clearMask();
    if (m_plateShown)
        ApplyPlateShape();
    else
        ApplyHeadShape();
}

void EyesWindow::runCommand(EyesCommand command, MenuOpening opening)
{
    switch (command) {
    case EyesCommand::About:
        emit aboutRequested();
        break;
    case EyesCommand::Move:
        startMove(opening == MenuOpening::Keyboard ? MoveInput::Keyboard : MoveInput::Pointer);
        break;
    case EyesCommand::Exit:
        close();
        break;
    case EyesCommand::Personalize:
        TogglePlate();
        break;
    }
}

void EyesWindow::startMove(MoveInput input)
{
    m_move->start(input);
}

void EyesWindow::showMenu(const QPoint& at, MenuOpening opening)
{
    const std::unique_ptr<QMenu> menu = BuildEyesMenu(m_plateShown, this);
    if (const std::optional<EyesCommand> command = ChooseFromMenu(*menu, at, opening))
        runCommand(*command, opening);
}

bool EyesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
        EyesTick(true);
    return QWidget::eventFilter(watched, event);
}

void EyesWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const QRect& area : event->region()) {
        PaintEyesWindow(painter, m_images, area);
        m_transparentOutside.clear(painter, area);
    }
}

void EyesWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    EyesTick(true);
}

void EyesWindow::mousePressEvent(QMouseEvent* event)
{
    m_ticks->catchUp();
    if (event->button() == Qt::RightButton) {
        showMenu(QCursor::pos(), MenuOpening::Pointer);
        return;
    }
    QWidget::mousePressEvent(event);
}

void EyesWindow::keyPressEvent(QKeyEvent* event)
{
    if (!IsMenuKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    m_ticks->catchUp();
    // Opened from the keyboard, the menu comes up on the monster rather than wherever the
    // pointer happens to be. Qt also turns the Menu key into a context menu event, sent before
    // this press; left unhandled, it opens nothing.
    showMenu(mapToGlobal(rect().center()), MenuOpening::Keyboard);
}

void EyesWindow::closeEvent(QCloseEvent* event)
{
    m_ticks->stop();
    m_images.FreeEyeImages();
    event->accept();
}

} // namespace glowerbox
