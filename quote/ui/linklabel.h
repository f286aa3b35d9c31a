#pragma once

#include <QLabel>

namespace aphorel {

// An address of the About window, which the keyboard reaches with Tab: drawn as a plain label,
// with the style's focus frame around it while it has the focus, so that a keyboard user sees
// which address Enter opens. A click does not give it the focus: it opens the address.
class LinkLabel : public QLabel {
public:
    explicit LinkLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace aphorel
