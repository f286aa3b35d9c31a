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

#include <QCloseEvent>
#include <QCursor>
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
    // Every pixel comes from our own surfaces; nothing is to be erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);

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
    setMask(OutlineRegion(HeadShape));
}

void EyesWindow::ApplyPlateShape()
{
    setMask(OutlineRegion(PlateShape));
}

void EyesWindow::TogglePlate()
{
    m_plateShown = !m_plateShown;
    clearMask();
    if (m_plateShown)
        ApplyPlateShape();
    else
        ApplyHeadShape();
}

void EyesWindow::runCommand(EyesCommand command)
{
    switch (command) {
    case EyesCommand::About:
        emit aboutRequested();
        break;
    case EyesCommand::Move:
        startMove();
        break;
    case EyesCommand::Exit:
        close();
        break;
    case EyesCommand::Personalize:
        TogglePlate();
        break;
    }
}

void EyesWindow::startMove()
{
    m_move->start();
}

void EyesWindow::showMenu()
{
    const std::unique_ptr<QMenu> menu = BuildEyesMenu(m_plateShown, this);
    if (const std::optional<EyesCommand> command = CommandOf(menu->exec(QCursor::pos())))
        runCommand(*command);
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
    for (const QRect& area : event->region())
        PaintEyesWindow(painter, m_images, area);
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
        showMenu();
        return;
    }
    QWidget::mousePressEvent(event);
}

void EyesWindow::closeEvent(QCloseEvent* event)
{
    m_ticks->stop();
    m_images.FreeEyeImages();
    event->accept();
}

} // namespace glowerbox
