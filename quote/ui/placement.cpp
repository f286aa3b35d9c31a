#include "placement.h"

#include "stepbystep.h"
#include "x11connection.h"
#include "x11frameextents.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace aphorel {

int twipsToPixels(int twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

QPoint centredPosition(QSize screenTwips, QSize windowTwips)
{
    return { (screenTwips.width() - windowTwips.width()) / 2, (screenTwips.height() - windowTwips.height()) / 2 };
}

namespace {

// The coordinate of Qt's that Qt puts nearest to a coordinate of the server's pixels on a
// monitor whose corner is at `corner`.
int nearestQtCoordinate(double serverPixel, int corner, qreal scale)
{
    const double offset = serverPixel - corner;
    auto missedBy = [&](int candidate) {
        return std::abs(static_cast<double>(std::lround(candidate * scale)) - offset);
    };
    // Qt's pixel at or just below the offset, or one of its neighbours.
    const auto below = static_cast<int>(std::floor(offset / scale));
    int nearest = below - 1;
    for (int candidate = below; candidate <= below + 2; ++candidate) {
        if (missedBy(candidate) < missedBy(nearest))
            nearest = candidate;
    }
    return corner + nearest;
}

// nearest(screen - window) div 2, in twips: the difference, a whole number of the server's
// pixels, is a fraction of a twip at some scales (7.5 twips to the pixel at 2).
int centredTwips(double screenTwips, double windowTwips)
{
    return static_cast<int>(std::nearbyint(screenTwips - windowTwips)) / 2;
}

} // namespace

QPoint centredClientPosition(const QRect& monitor, QSize clientSize, const QMargins& frame, qreal scale)
{
    // The server's pixels under the client area, as Qt maps them, and under the monitor, to
    // within the half pixel that Qt rounds its size by.
    const QSizeF monitorPixels = QSizeF(monitor.size()) * scale;
    const QSize outerPixels = (clientSize * scale).grownBy(frame);
    const double twipsPerPixel = TwipsPerPixel / scale;
    const QPointF placeTwips(
        centredTwips(monitorPixels.width() * twipsPerPixel, outerPixels.width() * twipsPerPixel),
        centredTwips(monitorPixels.height() * twipsPerPixel, outerPixels.height() * twipsPerPixel));
    const QPointF clientPixel = QPointF(monitor.topLeft()) + placeTwips / twipsPerPixel
        + QPointF(frame.left(), frame.top());
    return { nearestQtCoordinate(clientPixel.x(), monitor.x(), scale),
             nearestQtCoordinate(clientPixel.y(), monitor.y(), scale) };
}

std::optional<QPoint> keepOnMonitors(const QRect& clientArea, const QMargins& frame, const QList<QRect>& monitors)
{
    const QRect window = clientArea.marginsAdded(frame);
    QRegion unseen(window);
    for (const QRect& monitor : monitors)
        unseen -= monitor;
    if (monitors.isEmpty() || unseen.isEmpty())
        return std::nullopt;

    auto shownOn = [&](const QRect& monitor) {
        const QRect shown = window.intersected(monitor);
        return static_cast<long long>(shown.width()) * shown.height();
    };
    auto distanceTo = [middle = window.center()](const QRect& monitor) {
        const long long dx = std::max({ monitor.left() - middle.x(), 0, middle.x() - monitor.right() });
        const long long dy = std::max({ monitor.top() - middle.y(), 0, middle.y() - monitor.bottom() });
        return dx * dx + dy * dy;
    };
    auto best = std::max_element(monitors.begin(), monitors.end(),
                                 [&](const QRect& one, const QRect& other) { return shownOn(one) < shownOn(other); });
    if (shownOn(*best) == 0)
        best = std::min_element(monitors.begin(), monitors.end(), [&](const QRect& one, const QRect& other) {
            return distanceTo(one) < distanceTo(other);
        });
    return centredClientPosition(*best, clientArea.size(), frame);
}

QScreen* monitorAtPointer()
{
    QScreen* monitor = QGuiApplication::screenAt(QCursor::pos());
    return monitor ? monitor : QGuiApplication::primaryScreen();
}

QScreen* monitorOf(const QWidget& window)
{
    // Qt learns a window's new monitor only from the events a move brings, so a window that
    // was placed but has not been shown yet is taken to be where it was placed.
    if (window.isVisible() || window.testAttribute(Qt::WA_Moved)) {
        const QRect place = window.isVisible() ? shownFrameGeometry(window) : window.geometry();
        if (QScreen* monitor = QGuiApplication::screenAt(place.center()))
            return monitor;
    }
    return window.screen();
}

namespace {

// Managers answer within milliseconds; a window that waits longer than this for its frame
// shows without it and is centred again once it has one.
constexpr std::chrono::milliseconds FrameAnswerPatience(500);

} // namespace

QMargins knownFrame(const QWidget& window)
{
    if (const std::optional<QMargins> announced = X11FrameExtents::current(window.winId()))
        return *announced;
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins inQtPixels(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                              frame.bottom() - client.bottom());
    return inQtPixels * window.devicePixelRatio();
}

QRect shownFrameGeometry(const QWidget& window)
{
    const std::optional<X11Connection> x11 = X11Connection::ofApplication();
    const auto corner = x11 ? x11->positionOnScreen(static_cast<xcb_window_t>(window.winId())) : std::nullopt;
    if (!corner)
        return window.frameGeometry();
    // Qt shrinks each monitor's pixels by that monitor's scale about its top-left corner, which
    // stays where the server has it; the window's size is in the scale it was drawn at.
    const QSize clientPixels = (QSizeF(window.size()) * window.devicePixelRatio()).toSize();
    const QRect frame = QRect(QPoint(corner->first, corner->second), clientPixels).marginsAdded(knownFrame(window));
    for (const QScreen* monitor : QGuiApplication::screens()) {
        const qreal scale = monitor->devicePixelRatio();
        const QRect monitorPixels(monitor->geometry().topLeft(), (QSizeF(monitor->geometry().size()) * scale).toSize());
        if (!monitorPixels.contains(frame.center()))
            continue;
        auto toQt = [&](QPoint pixel) {
            return monitorPixels.topLeft() + QPointF(pixel - monitorPixels.topLeft()) / scale;
        };
        return QRectF(toQt(frame.topLeft()), QSizeF(frame.size()) / scale).toRect();
    }
    return window.frameGeometry();
}

namespace {

// For a manager that did not tell a window's frame before the window showed: watches the shown
// window until the frame is known, centres it again once and goes. A manager that never frames
// it is given up on after a while.
class RecentringOnceFramed : public QObject {
public:
    static void watch(QWidget& form)
    {
        // Found by name: without a meta-object of its own, the class cannot be asked for by type.
        if (!form.findChild<QObject*>(Name, Qt::FindDirectChildrenOnly))
            new RecentringOnceFramed(form);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_form && event->type() == QEvent::Show && !m_poll.isActive()) {
            m_sinceShown.start();
            m_poll.start();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit RecentringOnceFramed(QWidget& form)
        : QObject(&form)
        , m_form(form)
    {
        setObjectName(Name);
        form.installEventFilter(this);
        m_poll.setInterval(std::chrono::milliseconds(20));
        connect(&m_poll, &QTimer::timeout, this, [this] { check(); });
    }

    void check()
    {
        constexpr std::chrono::seconds GiveUpAfter(3);
        const bool framed = !knownFrame(m_form).isNull();
        if (!framed && !m_sinceShown.hasExpired(std::chrono::milliseconds(GiveUpAfter).count()))
            return;
        m_poll.stop();
        m_form.removeEventFilter(this);
        deleteLater();
        if (framed)
            CenterForm(m_form);
    }

    static inline const QString Name = QStringLiteral("recentringOnceFramed");

    QWidget& m_form;
    QTimer m_poll;
    QElapsedTimer m_sinceShown;
};

} // namespace

void CenterForm(QWidget& form)
{
    tryStep([&] {
        const QWidget* owner = form.parentWidget() ? form.parentWidget()->window() : nullptr;
        const QScreen* monitor = owner ? monitorOf(*owner) : monitorOf(form);
        if (!monitor)
            return;
        // A shown window's frame is known, or will be; a window not shown yet has none, so
        // its manager is asked what it will get (winId() makes the window for that).
        const std::optional<QMargins> frame = form.isVisible()
            ? knownFrame(form)
            : X11FrameExtents::ask(form.winId(), FrameAnswerPatience);
        if (!frame)
            RecentringOnceFramed::watch(form);
        // The client area's own place: where the frame goes is the window manager's business.
        form.setGeometry(QRect(centredClientPosition(monitor->geometry(), form.size(), frame.value_or(QMargins()),
                                                     monitor->devicePixelRatio()),
                               form.size()));
    });
}

} // namespace aphorel
