#pragma once

#include "templatepage.h"

namespace glowerbox {

// The first page: the program's name, its notice and contact lines. Five left presses on the
// page itself reveal a hidden line; the count starts again with every new page.
class AboutPage : public TemplatePage {
    Q_OBJECT

public:
    explicit AboutPage(QWidget* parent = nullptr);

    int pressCount() const { return m_pressCount; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_pressCount = 0;
};

} // namespace glowerbox
