#include "fittinglabel.h"

#include "fittingfont.h"

namespace aphorel {

FittingLabel::FittingLabel(const QFont& designedFont, QWidget* parent)
    : QLabel(parent)
    , m_designedFont(designedFont)
{
    setFont(designedFont);
}

void FittingLabel::paintEvent(QPaintEvent* event)
{
    const int width = contentsRect().width();
    if (text() != m_fittedText || width != m_fittedWidth) {
        m_fittedText = text();
        m_fittedWidth = width;
        const QFont fitted = fontFittingWidth(m_designedFont, m_fittedText, width);
        if (fitted != font())
            setFont(fitted); // drawn below in the new font; the update it asks for finds it fitted
    }
    QLabel::paintEvent(event);
}

} // namespace aphorel
