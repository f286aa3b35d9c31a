#pragma once

#include <QFont>
#include <QLabel>

namespace aphorel {

// A one-line label that always shows its whole text: in its designed font where the text fits
// the label's width, else in the largest smaller size of that font that fits (fontFittingWidth).
// The fit is made when the label is drawn rather than when its text is set: measuring text
// makes Qt read the font database, and done while a window loads that would hold back the
// window's first appearance.
class FittingLabel : public QLabel {
public:
    FittingLabel(const QFont& designedFont, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_designedFont;
    QString m_fittedText;
    int m_fittedWidth = -1;
};

} // namespace aphorel
