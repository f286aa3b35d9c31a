/*
 * Builds a bar button: a face filled with the palette's button colour, a caption label laid over
 * it that lets the pointer through, and a hover frame one pixel in, with both parts at zero width
 * until setButtonWidth is called.
 */
#include "barbutton.h"

#include "hoverframe.h"

#include <QLabel>

namespace aphorel {

BarButton::BarButton(const QString& caption, QWidget* parent)
    : QWidget(parent)
    , m_caption(new QLabel(caption, this))
    , m_frame(new HoverFrame(this))
{
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    // Mouse tracking makes pointer moves arrive even with no mouse button pressed.
    setMouseTracking(true);

    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    m_caption->setFont(font);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setForegroundRole(QPalette::WindowText);
    // With this attribute, pointer events over the caption reach the button beneath it, so the two
    // act as one target.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_caption->setGeometry(0, 2, 0, 17);
    m_frame->setGeometry(1, 1, 0, 20);
}

void BarButton::setButtonWidth(int width)
{
    resize(width, height());
    m_caption->resize(width, m_caption->height());
    // The frame starts at x = 1, so making it one pixel narrower puts its right edge level with
    // the button's.
    m_frame->resize(width - 1, m_frame->height());
}

} // namespace aphorel
