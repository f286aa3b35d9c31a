#include "placement.h"

#include "stepbystep.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

int twipsToPixels(int twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

QPoint centredPosition(QSize screenTwips, QSize windowTwips)
{
    return { (screenTwips.width() - windowTwips.width()) / 2,
             (screenTwips.height() - windowTwips.height()) / 2 };
}

namespace {

QScreen* screenOf(const QWidget& window)
{
    QScreen* screen = window.screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

}

QSize screenSizeTwips(const QWidget& window)
{
    const QScreen* screen = screenOf(window);
    return screen ? screen->geometry().size() * TwipsPerPixel : QSize();
}

QSize outerSizeTwips(const QWidget& window)
{
    return window.frameGeometry().size() * TwipsPerPixel;
}

void CenterForm(QWidget& form)
{
    tryStep([&] {
        const QScreen* screen = screenOf(form);
        const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
        const QPoint place = centredPosition(screenSizeTwips(form), outerSizeTwips(form));
        form.move(origin + QPoint(twipsToPixels(place.x()), twipsToPixels(place.y())));
    });
}
